// The top bar as a window of the shell: it follows the active window and presses OK for it when tapped.
#include "shell_windows.h"

#include <ce_internal/raw_input.h>
#include <ce_internal/top_bar.h>
#include <ce_internal/window_description.h>
#include <ce_internal/window_manager.h>
#include <ce_testing/display.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

using ce::internal::mouse_action;

POINT ok_centre() {
  const RECT ok = ce::internal::top_bar_ok_button(ce::internal::current_screen());
  return POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
}

// The bar comes with the shell's dialogs; these tests ask for it as they do.
class TopBar : public ::testing::Test {
 protected:
  void SetUp() override { ce::internal::want_top_bar(); }
};

void tap(POINT down, POINT up) {
  ce::internal::mouse_input(mouse_action::left_down, down, 0);
  ce::internal::mouse_input(mouse_action::left_up, up, 0);
  test_windows::pump();
}

TEST_F(TopBar, IsAWindowAlongTheTopThatNeverTakesTheActivation) {
  test_windows w;
  const HWND bar = ce::internal::top_bar_window();
  ASSERT_NE(bar, nullptr);
  WCHAR name[32] = {};
  GetClassNameW(bar, name, 32);
  EXPECT_EQ(std::u16string(name), ce::internal::top_bar_class);
  RECT r{};
  GetWindowRect(bar, &r);
  const RECT expected = ce::internal::current_screen().top_bar;
  EXPECT_TRUE(r.left == expected.left && r.top == expected.top && r.right == expected.right &&
              r.bottom == expected.bottom);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(GetActiveWindow(), w.top);
  EXPECT_EQ(ce_testing::top_bar_title(), u"Shell test");
  tap(POINT{5, 5}, POINT{5, 5});  // on the title
  EXPECT_EQ(GetActiveWindow(), w.top);
  DestroyWindow(w.top);
  EXPECT_EQ(GetActiveWindow(), nullptr);  // the bar is no successor
  w.top = nullptr;
}

TEST_F(TopBar, TapOnOkPressesItForTheActiveWindow) {
  struct tap_case {
    const char* name;
    bool ok_shown;
    POINT down, up;
    bool pressed;
  } cases[] = {
      {"on OK", true, ok_centre(), ok_centre(), true},
      {"down on OK, up beside it", true, ok_centre(), POINT{5, 5}, false},
      {"down beside, up on OK", true, POINT{5, 5}, ok_centre(), false},
      {"no OK shown", false, ok_centre(), ok_centre(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_windows w;
    ce::internal::set_ok_button(w.top, c.ok_shown);
    EXPECT_EQ(ce_testing::top_bar_shows_ok(), c.ok_shown);
    tap(c.down, c.up);
    EXPECT_EQ(test_windows::commands(), c.pressed ? std::vector<WORD>{IDOK} : std::vector<WORD>{});
    EXPECT_EQ(GetActiveWindow(), w.top);
  }
}

// The window tree's text says where OK lies while it is shown, so that it can be tapped from outside.
TEST_F(TopBar, TheDumpShowsOkWhileItIsShown) {
  const std::string ok_line =
      "ok_button rect=" + ce::internal::rect_text(ce::internal::top_bar_ok_button(ce::internal::current_screen())) +
      " pressed=0\n";
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    test_windows w;
    ce::internal::set_ok_button(w.top, shown);
    const std::string text = ce::internal::describe_windows();
    EXPECT_EQ(text.find(ok_line) != std::string::npos, shown) << text;
    EXPECT_EQ(text.find("ok_button") != std::string::npos, shown);
  }
}

TEST_F(TopBar, IsMadeAgainAfterItWasDestroyed) {
  test_windows first;
  const HWND bar = ce::internal::top_bar_window();
  ASSERT_NE(bar, nullptr);
  DestroyWindow(bar);
  test_windows second;  // activating a window shows the bar again
  const HWND again = ce::internal::top_bar_window();
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(IsWindow(again));
}

}  // namespace
