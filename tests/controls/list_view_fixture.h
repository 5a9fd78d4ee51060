// A real list view, the child of a window that records what the list tells it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace list_view_tests {

// One WM_NOTIFY the parent received, with the fields of the record that came with it.
struct notification {
  UINT code = 0;
  int item = -1;
  int subitem = -1;
  UINT new_state = 0;
  UINT old_state = 0;
  int width = -1;  // HDN_ENDTRACKW
};

struct list_metrics {
  int header_height = 0;
  int row_height = 0;
};

// Called by the parent after it has recorded each notification (the fixture's TearDown clears it).
std::function<void(const NMHDR&)>& on_notify();

class list_view_test : public ::testing::Test {
 protected:
  static constexpr int list_id = 1000;

  void SetUp() override;
  void TearDown() override;

  LRESULT send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(list_, msg, wParam, lParam); }
  // The three columns of the usage table, each as wide as its title plus 15 pixels.
  void add_usage_columns() const;
  // Rows "row0", "row1", ... appended, with item data equal to their index.
  void add_rows(int count) const;
  int insert_row(int index, LPCWSTR text) const;
  void set_cell(int row, int subitem, LPCWSTR text) const;
  std::u16string cell(int row, int subitem) const;
  RECT client() const;
  bool has_scroll_bar() const { return (GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) != 0; }
  // The list's own lines of the window description, at the given depth.
  std::string describe(int depth = 0) const;
  list_metrics metrics() const;
  // Mouse messages at client coordinates.
  void mouse(UINT msg, int x, int y) const { send(msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
  std::vector<notification> take_notifications();
  std::vector<UINT> take_codes();

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace list_view_tests
