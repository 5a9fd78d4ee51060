// One update pass after another, read back from the real list view and labels: where rows go, which
// rows go away, what the cells and labels say, and when the columns are split again.
#include "app_test_support.h"
#include "list_reading.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using app_test::list_row;
using app_test::MainDialogTest;

struct pass {
  usage_map sample;
  unsigned total;
};

struct update_case {
  const char* name;
  std::vector<pass> passes;
  std::vector<list_row> rows;  // from the top, after the last pass
  std::u16string count;
  std::u16string total;
};

void PrintTo(const update_case& c, std::ostream* os) { *os << c.name; }

// process_usage is {kernel, user}.
process_usage usage(DWORD user, DWORD kernel) { return {kernel, user}; }

const process_usage kOne = usage(1, 1);

class UpdatePasses : public MainDialogTest, public ::testing::WithParamInterface<update_case> {};

TEST_P(UpdatePasses, ListAndLabelsShowTheLastSample) {
  const update_case& c = GetParam();
  for (const pass& p : c.passes) EXPECT_EQ(0, app_test::run_pass(m_dialog.m_hWnd, p.sample, p.total));
  const std::vector<list_row> rows = app_test::rows_of(m_dialog.m_list);
  EXPECT_EQ(c.rows, rows);
  // Every row carries the mark of the pass that just ended.
  for (const list_row& row : rows) EXPECT_EQ(rows.front().mark, row.mark) << row;
  EXPECT_EQ(c.count, app_test::window_text(m_dialog.m_processCount));
  EXPECT_EQ(c.total, app_test::window_text(m_dialog.m_cpuUsage));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, UpdatePasses,
    ::testing::Values(
        update_case{"first_sample_new_rows_on_top",
                    {{{{u"B.EXE", usage(3, 4)}, {u"a.exe", usage(1, 2)}, {u"c.exe", usage(5, 6)}}, 20}},
                    {{u"c.exe", u"5%", u"6%"}, {u"a.exe", u"1%", u"2%"}, {u"B.EXE", u"3%", u"4%"}},
                    u"3",
                    u"20%"},
        update_case{"rows_keep_their_places_and_new_names_go_on_top",
                    {{{{u"m.exe", kOne}, {u"n.exe", kOne}}, 0},
                     {{{u"a.exe", usage(7, 0)}, {u"m.exe", usage(2, 3)}, {u"n.exe", kOne}, {u"z.exe", kOne}}, 0}},
                    {{u"z.exe", u"1%", u"1%"},
                     {u"a.exe", u"7%", u"0%"},
                     {u"n.exe", u"1%", u"1%"},
                     {u"m.exe", u"2%", u"3%"}},
                    u"4",
                    u"0%"},
        update_case{"name_differing_in_case_takes_the_row_and_keeps_its_text",
                    {{{{u"Foo.exe", usage(1, 2)}}, 3}, {{{u"FOO.EXE", usage(9, 7)}}, 16}},
                    {{u"Foo.exe", u"9%", u"7%"}},
                    u"1",
                    u"16%"},
        update_case{"names_differing_in_case_in_one_sample_share_a_row_and_both_count",
                    {{{{u"FOO.EXE", usage(1, 2)}, {u"Foo.exe", usage(3, 4)}}, 0}},
                    {{u"FOO.EXE", u"3%", u"4%"}},
                    u"2",
                    u"0%"},
        update_case{"a_name_is_matched_whole_not_as_the_start_of_another",
                    {{{{u"python3", usage(1, 1)}}, 0}, {{{u"python", usage(2, 2)}, {u"python3", usage(3, 3)}}, 0}},
                    {{u"python", u"2%", u"2%"}, {u"python3", u"3%", u"3%"}},
                    u"2",
                    u"0%"},
        update_case{"adjacent_stale_rows_all_go_in_one_pass",
                    {{{{u"a", kOne}, {u"b", kOne}, {u"c", kOne}, {u"d", kOne}, {u"e", kOne}}, 0},
                     {{{u"a", kOne}, {u"e", kOne}}, 0}},
                    {{u"e", u"1%", u"1%"}, {u"a", u"1%", u"1%"}},
                    u"2",
                    u"0%"},
        update_case{"stale_rows_at_top_and_bottom_go",
                    {{{{u"a", kOne}, {u"b", kOne}, {u"c", kOne}}, 0}, {{{u"b", kOne}}, 0}},
                    {{u"b", u"1%", u"1%"}},
                    u"1",
                    u"0%"},
        update_case{"a_name_that_comes_back_gets_a_new_row_on_top",
                    {{{{u"a", kOne}, {u"z", kOne}}, 0}, {{{u"z", kOne}}, 0}, {{{u"a", kOne}, {u"z", kOne}}, 0}},
                    {{u"a", u"1%", u"1%"}, {u"z", u"1%", u"1%"}},
                    u"2",
                    u"0%"},
        update_case{"empty_sample_empties_the_list",
                    {{{{u"a", kOne}, {u"b", kOne}}, 5}, {{}, 42}},
                    {},
                    u"0",
                    u"42%"},
        update_case{"percentages_above_100_and_at_the_limits_are_shown_as_they_are",
                    {{{{u"a", usage(0, 4294967295u)}, {u"b", usage(250, 100)}}, 137}},
                    {{u"b", u"250%", u"100%"}, {u"a", u"0%", u"4294967295%"}},
                    u"2",
                    u"137%"}),
    [](const ::testing::TestParamInfo<update_case>& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, TwelveNamesCountAsTwelveAndTheLargestTotalShowsWhole) {
  app_test::run_pass(m_dialog.m_hWnd, app_test::numbered_sample(12), 4294967295u);
  const std::vector<list_row> rows = app_test::rows_of(m_dialog.m_list);
  ASSERT_EQ(12u, rows.size());
  EXPECT_EQ(u"p011.exe", rows.front().name);
  EXPECT_EQ(u"p000.exe", rows.back().name);
  EXPECT_EQ(u"12", app_test::window_text(m_dialog.m_processCount));
  EXPECT_EQ(u"4294967295%", app_test::window_text(m_dialog.m_cpuUsage));
}

// The counter is read from the marks: after a pass every row carries its value.
SHORT counter_after_pass(HWND list) { return static_cast<SHORT>(app_test::item_data(list, 0)); }

TEST_F(MainDialogTest, StaleRowsGoOnBothSidesOfTheCountersWrap) {
  const usage_map before_wrap = {{u"keep", kOne}, {u"old1", kOne}, {u"old2", kOne}};
  app_test::run_pass(m_dialog.m_hWnd, before_wrap, 0);
  // Passes until the counter stands at 32767: at most 65535 of them, cheap with three rows.
  while (counter_after_pass(m_dialog.m_list) != INT16_MAX) app_test::run_pass(m_dialog.m_hWnd, before_wrap, 0);
  EXPECT_EQ(INT16_MAX, app_test::item_data(m_dialog.m_list, 2));

  // The pass that starts at 32767 marks with -32768 and deletes the rows marked 32767.
  app_test::run_pass(m_dialog.m_hWnd, {{u"keep", kOne}, {u"new", kOne}}, 0);
  std::vector<list_row> rows = app_test::rows_of(m_dialog.m_list);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(u"new", rows[0].name);
  EXPECT_EQ(u"keep", rows[1].name);
  EXPECT_EQ(INT16_MIN, rows[0].mark);
  EXPECT_EQ(INT16_MIN, rows[1].mark);

  // The pass that starts at -32768 deletes the rows marked -32768.
  app_test::run_pass(m_dialog.m_hWnd, {{u"keep", kOne}}, 0);
  rows = app_test::rows_of(m_dialog.m_list);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(u"keep", rows[0].name);
  EXPECT_EQ(INT16_MIN + 1, rows[0].mark);
}

// The list's client width: narrower by the scroll bar while the rows overflow a page.
int client_width(HWND list) {
  RECT client = {};
  ::GetClientRect(list, &client);
  return client.right - client.left;
}

int rows_per_page(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)); }

class ColumnSplit : public MainDialogTest {
 protected:
  HWND list() const { return m_dialog.m_list.m_hWnd; }
  // What a user's drag of the column borders leaves behind.
  void drag_columns() {
    ::SendMessageW(list(), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(33, 0));
    ::SendMessageW(list(), LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(44, 0));
  }
  void expect_split() {
    const int w = client_width(list());
    EXPECT_EQ(w / 2, app_test::column_width(list(), 0));
    EXPECT_EQ(w / 4, app_test::column_width(list(), 1));
    // The last column fills the rest.
    EXPECT_EQ(w - w / 2 - w / 4, app_test::column_width(list(), 2));
  }
};

TEST_F(ColumnSplit, RowsBeyondAPageResplitTheColumnsInEveryPass) {
  const int page = rows_per_page(list());
  ASSERT_GT(page, 0);
  const usage_map many = app_test::numbered_sample(page + 5);
  app_test::run_pass(m_dialog.m_hWnd, many, 0);
  ASSERT_GT(app_test::row_count(list()), page);
  expect_split();
  for (int i = 0; i < 2; ++i) {
    drag_columns();
    app_test::run_pass(m_dialog.m_hWnd, many, 0);
    expect_split();
  }
}

TEST_F(ColumnSplit, RowsThatFitAPageLeaveTheWidthsAlone) {
  const int page = rows_per_page(list());
  ASSERT_GT(page, 1);
  drag_columns();
  app_test::run_pass(m_dialog.m_hWnd, app_test::numbered_sample(page), 0);
  EXPECT_EQ(33, app_test::column_width(list(), 0));
  EXPECT_EQ(44, app_test::column_width(list(), 1));
  app_test::run_pass(m_dialog.m_hWnd, app_test::numbered_sample(1), 0);
  EXPECT_EQ(33, app_test::column_width(list(), 0));
  EXPECT_EQ(44, app_test::column_width(list(), 1));
}

TEST_F(ColumnSplit, OddClientWidthOf301Gives150And75) {
  const int page = rows_per_page(list());
  const usage_map many = app_test::numbered_sample(page + 5);
  app_test::run_pass(m_dialog.m_hWnd, many, 0);
  // Widen the list until its client area, scroll bar shown, is 301 pixels wide.
  RECT outer = {};
  ::GetWindowRect(list(), &outer);
  POINT origin = {outer.left, outer.top};
  ::ScreenToClient(m_dialog.m_hWnd, &origin);
  const int frame = (outer.right - outer.left) - client_width(list());
  ::MoveWindow(list(), origin.x, origin.y, 301 + frame, outer.bottom - outer.top, FALSE);
  ASSERT_EQ(301, client_width(list()));
  app_test::run_pass(m_dialog.m_hWnd, many, 0);
  EXPECT_EQ(150, app_test::column_width(list(), 0));
  EXPECT_EQ(75, app_test::column_width(list(), 1));
  EXPECT_EQ(76, app_test::column_width(list(), 2));
}

}  // namespace
