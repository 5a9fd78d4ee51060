// A parent may destroy the list while it handles one of the list's notifications: the list must not
// touch its freed state afterwards (the address sanitizer build sees any such access).
#include "list_view_fixture.h"

#include <functional>

namespace list_view_tests {
namespace {

constexpr UINT both_states = LVIS_SELECTED | LVIS_FOCUSED;

class list_view_destroyed_by_parent : public list_view_test {
 protected:
  // Forty rows with row 0 selected and focused; from then on the parent destroys the list on any change.
  void prepare() {
    add_usage_columns();
    add_rows(40);
    set_state(list_, 0, both_states);
    take_notifications();
    on_notify() = [](const NMHDR& header) {
      if (header.code == LVN_ITEMCHANGED) DestroyWindow(header.hwndFrom);
    };
  }

  static void set_state(HWND list, int row, UINT state) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = both_states;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
};

struct destroying_case {
  const char* what;
  std::function<void(HWND list)> act;
};

TEST_F(list_view_destroyed_by_parent, NothingOfTheListIsTouchedAfterItsOwnNotification) {
  // Each changes two rows (the old one loses the selection, the new one gains it) or scrolls the new
  // one into view: steps that come after the first notification.
  const destroying_case cases[] = {
      {"key to the last row, below the page", [](HWND list) { SendMessageW(list, WM_KEYDOWN, VK_END, 0); }},
      {"key one row down", [](HWND list) { SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0); }},
      {"tap on another row", [](HWND list) {
         SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 60));
         if (IsWindow(list)) SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 60));
       }},
      {"state of every row", [](HWND list) { set_state(list, -1, 0); }},
      {"state of another row", [](HWND list) { set_state(list, 30, both_states); }},
      {"item set with a new state", [](HWND list) {
         LVITEMW item{};
         item.mask = LVIF_STATE;
         item.iItem = 35;
         item.state = both_states;
         item.stateMask = both_states;
         SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
       }},
  };
  for (const destroying_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    prepare();
    c.act(list_);
    EXPECT_FALSE(IsWindow(list_));
    // The list said nothing more once it was gone.
    EXPECT_EQ(take_codes(), std::vector<UINT>{LVN_ITEMCHANGED});
  }
}

}  // namespace
}  // namespace list_view_tests
