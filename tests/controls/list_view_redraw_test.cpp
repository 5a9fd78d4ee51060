// What a list repaints after changes made with its redraw off: the rows that changed, not the whole
// window; and nothing for a change that leaves a cell as it was.
#include "list_view_fixture.h"

#include <vector>

namespace list_view_tests {
namespace {

struct cell_text {
  int row;
  int subitem;
  const char16_t* text;
};

// The changes made while redraw is off: cells set, then a row deleted (-1: none).
struct redraw_case {
  const char* name;
  std::vector<cell_text> cells;
  int deleted_row;
  int first_row;  // the rows due afterwards, -1: none
  int end_row;    // past the last one; 0: to the bottom of the client
};

class ListRedraw : public list_view_test, public ::testing::WithParamInterface<redraw_case> {};

TEST_P(ListRedraw, OnlyWhatChangedIsDueWhenRedrawComesBack) {
  add_usage_columns();
  add_rows(6);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  RECT due{};
  ASSERT_FALSE(GetUpdateRect(list_, &due, FALSE)) << "painted before the change";

  send(WM_SETREDRAW, FALSE);
  for (const cell_text& cell : GetParam().cells) set_cell(cell.row, cell.subitem, cell.text);
  if (GetParam().deleted_row >= 0) send(LVM_DELETEITEM, static_cast<WPARAM>(GetParam().deleted_row));
  EXPECT_FALSE(GetUpdateRect(list_, &due, FALSE)) << "nothing is due while redraw is off";
  send(WM_SETREDRAW, TRUE);

  const redraw_case& c = GetParam();
  const bool any = GetUpdateRect(list_, &due, FALSE) != FALSE;
  ASSERT_EQ(c.first_row >= 0, any);
  if (!any) return;
  const list_metrics m = metrics();
  EXPECT_EQ(m.header_height + c.first_row * m.row_height, due.top);
  EXPECT_EQ(c.end_row ? m.header_height + c.end_row * m.row_height : client().bottom, due.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListRedraw,
    ::testing::Values(redraw_case{"one_cell", {{2, 1, u"5%"}}, -1, 2, 3},
                      redraw_case{"two_rows_apart", {{1, 2, u"5%"}, {4, 0, u"renamed"}}, -1, 1, 5},
                      redraw_case{"same_text_again", {{3, 0, u"row3"}}, -1, -1, 0},
                      redraw_case{"a_deleted_row_moves_the_rows_below", {}, 3, 3, 0}),
    [](const ::testing::TestParamInfo<redraw_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace list_view_tests
