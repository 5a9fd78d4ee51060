#include "list_view_model.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <climits>
#include <string>
#include <vector>

namespace ce::controls {
namespace {

list_view_model with_rows(const std::vector<std::u16string>& names) {
  list_view_model m;
  for (const auto& name : names) m.insert_row(m.row_count(), name, 0);
  return m;
}

// Rows 10 pixels high below a 20-pixel header, in a client area 100 pixels wide.
list_view_model paged_model(int rows, int client_height) {
  list_view_model m;
  m.set_line_heights(20, 10);
  m.set_client_size(100, client_height);
  for (int i = 0; i < rows; ++i) m.insert_row(i, u"r", 0);
  return m;
}

std::vector<std::u16string> first_texts(const list_view_model& m) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < m.row_count(); ++i) texts.push_back(m.text(i, 0));
  return texts;
}

TEST(list_view_model, InsertClampsTheIndexToTheRows) {
  struct insert_case {
    int index;
    int expected_at;
    std::vector<std::u16string> expected;
  };
  const insert_case cases[] = {
      {0, 0, {u"new", u"a", u"b"}},  {1, 1, {u"a", u"new", u"b"}}, {2, 2, {u"a", u"b", u"new"}},
      {99, 2, {u"a", u"b", u"new"}}, {-1, 0, {u"new", u"a", u"b"}}, {-1000, 0, {u"new", u"a", u"b"}},
  };
  for (const auto& c : cases) {
    list_view_model m = with_rows({u"a", u"b"});
    EXPECT_EQ(m.insert_row(c.index, u"new", 0), c.expected_at) << c.index;
    EXPECT_EQ(first_texts(m), c.expected) << c.index;
  }
}

TEST(list_view_model, InsertAndDeleteKeepTheSelectionOnItsRow) {
  list_view_model m = with_rows({u"a", u"b", u"c"});
  m.set_state(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m.insert_row(0, u"top", 0);
  EXPECT_EQ(m.selected(), 2);
  EXPECT_TRUE(m.delete_row(0));
  EXPECT_EQ(m.selected(), 1);
  EXPECT_TRUE(m.delete_row(2));  // after the selection: it stays
  EXPECT_EQ(m.selected(), 1);
  EXPECT_EQ(first_texts(m), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(m.delete_row(1));  // the selected row itself: the selection goes
  EXPECT_EQ(m.selected(), -1);
  EXPECT_EQ(m.focused(), -1);
  EXPECT_FALSE(m.delete_row(1));
  EXPECT_FALSE(m.delete_row(-1));
  EXPECT_EQ(first_texts(m), (std::vector<std::u16string>{u"a"}));
}

TEST(list_view_model, DeletingShiftsLaterRowsUp) {
  list_view_model m = with_rows({u"a", u"b", u"c", u"d"});
  for (int i = 0; i < m.row_count(); ++i) m.set_data(i, i * 10);
  ASSERT_TRUE(m.delete_row(1));
  EXPECT_EQ(first_texts(m), (std::vector<std::u16string>{u"a", u"c", u"d"}));
  EXPECT_EQ(m.row(1).data, 20);
  EXPECT_EQ(m.row(2).data, 30);
}

TEST(list_view_model, FindByTextUnderTheCaseRule) {
  const list_view_model m = with_rows({u"Foo.exe", u"bar.exe", u"\u00E9t\u00E9.exe", u"foo.exe", u"FOO.EXE.bak"});
  struct find_case {
    int start;
    bool wrap;
    bool partial;
    std::u16string needle;
    int expected;
  };
  const find_case cases[] = {
      {-1, false, false, u"FOO.EXE", 0},                // capitals find the row inserted with small letters
      {0, false, false, u"FOO.EXE", 3},                 // the start row itself is not examined
      {3, false, false, u"foo.exe", -1},                // no wrap: nothing after the last match
      {3, true, false, u"foo.exe", 0},                  // wrap: round to the top
      {-1, false, false, u"\u00C9T\u00C9.EXE", 2},      // "É" folds to "é"
      {-1, false, false, u"foo", -1},                   // whole text only
      {-1, false, true, u"foo", 0},                     // unless a prefix is asked for
      {0, false, true, u"FOO.EXE", 3},
      {-5, false, false, u"bar.exe", 1},                // any negative start searches from the top
      {99, true, false, u"bar.exe", 1},                 // a start past the end wraps over every row
      {-1, false, false, u"", -1},
  };
  for (const auto& c : cases) {
    list_find_request r;
    r.by_text = true;
    r.wrap = c.wrap;
    r.partial = c.partial;
    r.text = c.needle;
    EXPECT_EQ(m.find(c.start, r), c.expected) << "start " << c.start << " needle size " << c.needle.size();
  }
}

// A search by whole text goes through an index of the rows' texts: every change of the rows must show in
// the next search, in a list large enough that the search cannot be a plain walk in disguise.
TEST(list_view_model, FindByTextSeesEveryChangeOfTheRows) {
  list_view_model m;
  for (int i = 0; i < 300; ++i) m.insert_row(0, u"p" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                                    std::u16string(1, static_cast<char16_t>(u'a' + i / 26)), 0);
  const auto find = [&](const std::u16string& needle) {
    list_find_request r;
    r.by_text = true;
    r.text = needle;
    return m.find(-1, r);
  };
  const int at = find(u"PCA");  // inserted as "pCa", 28th from the bottom
  ASSERT_GE(at, 0);
  EXPECT_EQ(m.text(at, 0), u"pCa");
  m.insert_row(0, u"new.exe", 0);
  EXPECT_EQ(find(u"NEW.EXE"), 0);
  EXPECT_EQ(find(u"pca"), at + 1);  // moved down by the row on top
  ASSERT_TRUE(m.delete_row(0));
  EXPECT_EQ(find(u"new.exe"), -1);
  EXPECT_EQ(find(u"pca"), at);
  ASSERT_TRUE(m.set_text(at, 0, u"renamed"));
  EXPECT_EQ(find(u"pca"), -1);
  EXPECT_EQ(find(u"RENAMED"), at);
  m.insert_row(m.row_count(), u"Renamed", 0);  // a second match after the first
  EXPECT_EQ(find(u"renamed"), at);
  list_find_request after;
  after.by_text = true;
  after.text = u"renamed";
  EXPECT_EQ(m.find(at, after), m.row_count() - 1);
  m.delete_all_rows();
  EXPECT_EQ(find(u"renamed"), -1);
}

TEST(list_view_model, FindByDataMatchesNegativeMarks) {
  list_view_model m = with_rows({u"a", u"b", u"c", u"d"});
  const std::intptr_t marks[] = {-32768, 32767, -32768, 0};
  for (int i = 0; i < 4; ++i) m.set_data(i, marks[i]);
  list_find_request r;
  r.by_data = true;
  r.data = -32768;
  EXPECT_EQ(m.find(-1, r), 0);
  EXPECT_EQ(m.find(0, r), 2);
  EXPECT_EQ(m.find(2, r), -1);
  r.data = 32768;  // not the same mark as -32768: item data is not cut to 16 bits
  EXPECT_EQ(m.find(-1, r), -1);
  r.data = 0;
  EXPECT_EQ(m.find(-1, r), 3);
}

TEST(list_view_model, FindAfterTheLastPossibleStart) {
  const list_view_model m = with_rows({u"a", u"b"});
  list_find_request r;
  r.by_text = true;
  r.text = u"a";
  EXPECT_EQ(m.find(INT_MAX, r), -1);
  EXPECT_EQ(m.find(5, r), -1);
  r.wrap = true;  // past the end the search goes round to the first row
  EXPECT_EQ(m.find(INT_MAX, r), 0);
}

TEST(list_view_model, HugeColumnWidthsAreCutToWhatTheDividerCanReach) {
  list_view_model m;
  m.set_client_size(240, 100);
  for (int i = 0; i < 3; ++i) m.insert_column(i, list_column{u"c", 0, i, INT_MAX});
  m.insert_column(3, list_column{u"last", 0, 3, fill_width});
  EXPECT_EQ(m.laid_out_width(0), list_view_model::max_column_width);
  m.set_column_width(1, INT_MAX);
  EXPECT_EQ(m.laid_out_width(1), list_view_model::max_column_width);
  EXPECT_EQ(m.column_left(3), 3 * list_view_model::max_column_width);
  EXPECT_GE(m.laid_out_width(3), 0);
}

TEST(list_view_model, FindWithoutAKindFindsNothing) {
  const list_view_model m = with_rows({u"a"});
  EXPECT_EQ(m.find(-1, list_find_request{}), -1);
}

TEST(list_view_model, FillColumnTakesTheRestButNotLessThanItsHeader) {
  struct fill_case {
    int client_width;
    int header_text_width;
    int expected_last;
  };
  const fill_case cases[] = {
      {211, 30, 211 - 105 - 52},
      {160, 30, 42},   // 160 - 157 = 3 is narrower than the header's 30 + margins
      {0, 0, 2 * list_view_model::text_margin},
  };
  for (const auto& c : cases) {
    list_view_model m;
    m.insert_column(0, list_column{u"Process", 0, 0, 105, 0});
    m.insert_column(1, list_column{u"User", 0, 1, 52, 0});
    m.insert_column(2, list_column{u"Kernel", 0, 2, fill_width, c.header_text_width});
    m.set_client_size(c.client_width, 100);
    EXPECT_EQ(m.laid_out_width(2), c.expected_last) << c.client_width;
    EXPECT_EQ(m.laid_out_width(0), 105);
    EXPECT_EQ(m.column_left(2), 157);
  }
}

TEST(list_view_model, FillRequestIsKeptWhileTheClientWidthChanges) {
  list_view_model m;
  m.insert_column(0, list_column{u"A", 0, 0, 50, 0});
  m.insert_column(1, list_column{u"B", 0, 1, fill_width, 0});
  m.set_client_size(200, 100);
  EXPECT_EQ(m.laid_out_width(1), 150);
  m.set_client_size(187, 100);
  EXPECT_EQ(m.laid_out_width(1), 137);
  m.set_column_width(1, 40);
  m.set_client_size(300, 100);
  EXPECT_EQ(m.laid_out_width(1), 40);
  m.set_column_width(0, -7);  // a negative pixel width counts as none
  EXPECT_EQ(m.laid_out_width(0), 0);
}

TEST(list_view_model, ColumnsInsertAtTheirIndex) {
  list_view_model m;
  EXPECT_EQ(m.insert_column(0, list_column{u"B"}), 0);
  EXPECT_EQ(m.insert_column(0, list_column{u"A"}), 0);
  EXPECT_EQ(m.insert_column(7, list_column{u"C"}), 2);
  EXPECT_EQ(m.insert_column(-1, list_column{u"X"}), -1);
  ASSERT_EQ(m.column_count(), 3);
  EXPECT_EQ(m.column(0).text, u"A");
  EXPECT_EQ(m.column(2).text, u"C");
}

TEST(list_view_model, CountPerPageIsWholeRowsBelowTheHeader) {
  struct page_case {
    int height, header, row, expected;
  };
  const page_case cases[] = {
      {224, 19, 16, 12}, {19 + 16 * 3, 19, 16, 3}, {19 + 16 * 3 - 1, 19, 16, 2}, {10, 19, 16, 0}, {0, 0, 16, 0},
  };
  for (const auto& c : cases) {
    list_view_model m;
    m.set_line_heights(c.header, c.row);
    m.set_client_size(100, c.height);
    EXPECT_EQ(m.count_per_page(), c.expected) << c.height;
  }
}

TEST(list_view_model, ScrollingKeepsTheLastPageFull) {
  struct scroll_case {
    int rows;
    int to;
    int expected_top;
  };
  // A page of 5 rows.
  const scroll_case cases[] = {
      {20, 3, 3}, {20, 15, 15}, {20, 16, 15}, {20, 1000, 15}, {20, -4, 0}, {4, 2, 0}, {5, 1, 0}, {6, 9, 1},
  };
  for (const auto& c : cases) {
    list_view_model m = paged_model(c.rows, 70);
    m.scroll_to(c.to);
    EXPECT_EQ(m.top(), c.expected_top) << c.rows << " rows, to " << c.to;
    EXPECT_EQ(m.needs_scroll_bar(), c.rows > 5);
  }
}

TEST(list_view_model, DeletingRowsPullsTheTopBackToAFullLastPage) {
  list_view_model m = paged_model(10, 70);
  m.scroll_to(5);
  m.delete_row(9);
  EXPECT_EQ(m.top(), 4);
  m.delete_all_rows();
  EXPECT_EQ(m.top(), 0);
}

TEST(list_view_model, EnsureVisibleScrollsTheLeastNeeded) {
  list_view_model m = paged_model(20, 75);  // 5 whole rows and half of a sixth
  m.ensure_visible(7, false);
  EXPECT_EQ(m.top(), 3);
  m.ensure_visible(5, false);
  EXPECT_EQ(m.top(), 3);
  m.ensure_visible(8, true);  // half shown at the bottom edge is enough
  EXPECT_EQ(m.top(), 3);
  m.ensure_visible(1, false);
  EXPECT_EQ(m.top(), 1);
  EXPECT_FALSE(m.ensure_visible(20, false));
}

TEST(list_view_model, RowAtMapsClientYToRows) {
  list_view_model m = paged_model(8, 70);
  m.scroll_to(2);
  EXPECT_EQ(m.row_at(5), -1);   // header
  EXPECT_EQ(m.row_at(20), 2);
  EXPECT_EQ(m.row_at(39), 3);
  EXPECT_EQ(m.row_at(69), 6);
  EXPECT_EQ(m.row_at(89), -1);  // below the last row
  EXPECT_EQ(m.row_top(2), 20);
}

TEST(list_view_model, OneRowIsSelectedAtMost) {
  list_view_model m = with_rows({u"a", u"b", u"c"});
  auto changes = m.set_state(0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].row, 0);
  EXPECT_EQ(changes[0].new_state, unsigned(LVIS_SELECTED));
  changes = m.set_state(2, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].row, 0);
  EXPECT_EQ(changes[0].new_state, 0u);
  EXPECT_EQ(changes[1].row, 2);
  EXPECT_EQ(m.state(0), 0u);
  EXPECT_EQ(m.state(2), unsigned(LVIS_SELECTED));
  EXPECT_TRUE(m.set_state(2, LVIS_SELECTED, LVIS_SELECTED).empty());
  EXPECT_TRUE(m.set_state(1, 0, LVIS_SELECTED).empty());  // clearing a row that is not selected
  changes = m.set_state(-1, 0, LVIS_SELECTED);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(m.selected(), -1);
  EXPECT_TRUE(m.set_state(5, LVIS_SELECTED, LVIS_SELECTED).empty());
}

TEST(list_view_model, SubItemTextsAreKeptPerRow) {
  list_view_model m = with_rows({u"a", u"b"});
  EXPECT_TRUE(m.set_text(1, 2, u"7%"));
  EXPECT_EQ(m.text(1, 2), u"7%");
  EXPECT_EQ(m.text(1, 1), u"");
  EXPECT_EQ(m.text(0, 2), u"");
  EXPECT_FALSE(m.set_text(2, 1, u"x"));
  // A new first text is found by its new name only.
  m.set_text(0, 0, u"Zed");
  list_find_request r;
  r.by_text = true;
  r.text = u"zED";
  EXPECT_EQ(m.find(-1, r), 0);
  r.text = u"a";
  EXPECT_EQ(m.find(-1, r), -1);
}

}  // namespace
}  // namespace ce::controls
