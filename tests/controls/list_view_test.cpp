#include "list_view_fixture.h"
#include "list_view_model.h"

#include <ce_internal/font_metrics.h>
#include <ce_internal/window_manager.h>

namespace list_view_tests {
namespace {

using list_view = list_view_test;

constexpr UINT both_states = LVIS_SELECTED | LVIS_FOCUSED;

int string_width(const char16_t* text) {
  return ce::display::text_extent(nullptr, text, ce::internal::current_screen().dpi).cx;
}

// The width of the last WM_SIZE a subclassed list heard.
int g_size_width = -1;
WNDPROC g_list_procedure = nullptr;
LRESULT CALLBACK size_recorder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) g_size_width = LOWORD(lParam);
  return CallWindowProcW(g_list_procedure, hwnd, msg, wParam, lParam);
}

LPARAM width_lparam(int width, WORD high = 0) { return MAKELPARAM(static_cast<WORD>(width), high); }

TEST_F(list_view, ColumnsTakeTheirWidthsAndTheLastFillsTheRest) {
  EXPECT_EQ(send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"Process")), string_width(u"Process"));
  EXPECT_EQ(send(LVM_GETSTRINGWIDTHW, 0, 0), 0);
  add_usage_columns();
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 1), string_width(u"User") + 15);
  const int w = client().right;
  ASSERT_EQ(w, 211);
  EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 0, width_lparam(w / 2)));
  EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 1, width_lparam(w / 4, 0xBEEF)));  // only the low word counts
  EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 2, width_lparam(LVSCW_AUTOSIZE_USEHEADER)));
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 105);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 1), 52);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 2), 211 - 105 - 52);
  // Squeezed below its title, the last column keeps the title's width.
  EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 0, width_lparam(200)));
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 2), string_width(u"Kernel") + 2 * ce::controls::list_view_model::text_margin);
  EXPECT_TRUE(send(LVM_SETCOLUMNWIDTH, 0, width_lparam(105)));
  EXPECT_FALSE(send(LVM_SETCOLUMNWIDTH, 3, width_lparam(10)));
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 3), 0);

  char16_t buffer[4];
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  c.pszText = buffer;
  c.cchTextMax = 4;
  ASSERT_TRUE(send(LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&c)));
  EXPECT_EQ(std::u16string(buffer), u"Ker");  // truncated to fit, terminated
  EXPECT_EQ(c.cx, 211 - 105 - 52);
  EXPECT_EQ(c.iSubItem, 2);
  EXPECT_EQ(send(LVM_INSERTCOLUMNW, 0, 0), -1);
  EXPECT_FALSE(send(LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&c)));
}

TEST_F(list_view, AutosizeFitsTheWidestCell) {
  add_usage_columns();
  add_rows(2);
  set_cell(1, 1, u"a much longer text");
  ASSERT_TRUE(send(LVM_SETCOLUMNWIDTH, 1, width_lparam(LVSCW_AUTOSIZE)));
  const int fitted = static_cast<int>(send(LVM_GETCOLUMNWIDTH, 1));
  EXPECT_GT(fitted, string_width(u"a much longer text"));
  EXPECT_LT(fitted, string_width(u"a much longer text") + 20);
}

TEST_F(list_view, ScrollBarNarrowsTheClientWhileTheRowsExceedAPage) {
  add_usage_columns();
  send(LVM_SETCOLUMNWIDTH, 0, width_lparam(100));
  send(LVM_SETCOLUMNWIDTH, 1, width_lparam(50));
  send(LVM_SETCOLUMNWIDTH, 2, width_lparam(LVSCW_AUTOSIZE_USEHEADER));
  const int per_page = static_cast<int>(send(LVM_GETCOUNTPERPAGE));
  const list_metrics m = metrics();
  ASSERT_GT(per_page, 3);
  EXPECT_EQ(per_page, (224 - m.header_height) / m.row_height);
  add_rows(per_page);
  EXPECT_FALSE(has_scroll_bar());
  EXPECT_EQ(client().right, 211);
  g_list_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(size_recorder)));
  add_rows(1);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_TRUE(has_scroll_bar());
  EXPECT_EQ(client().right, 211 - bar);
  EXPECT_EQ(g_size_width, 211 - bar);
  EXPECT_EQ(client().bottom, 224);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 2), 211 - bar - 100 - 50);  // the last column follows the bar
  EXPECT_EQ(send(LVM_GETCOUNTPERPAGE), per_page);
  EXPECT_TRUE(send(LVM_DELETEITEM, 0));
  EXPECT_FALSE(has_scroll_bar());
  EXPECT_EQ(client().right, 211);
  EXPECT_EQ(g_size_width, 211);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 2), 211 - 100 - 50);
  add_rows(5);
  EXPECT_TRUE(send(LVM_DELETEALLITEMS));
  EXPECT_FALSE(has_scroll_bar());
  EXPECT_EQ(send(LVM_GETITEMCOUNT), 0);
}

TEST_F(list_view, ChangesMadeWhileRedrawIsOffAreKept) {
  add_usage_columns();
  send(WM_SETREDRAW, FALSE);
  ASSERT_EQ(insert_row(0, u"b.exe"), 0);
  ASSERT_EQ(insert_row(0, u"a.exe"), 0);
  set_cell(1, 2, u"4%");
  send(LVM_DELETEITEM, 0);
  send(WM_SETREDRAW, TRUE);
  EXPECT_EQ(send(LVM_GETITEMCOUNT), 1);
  EXPECT_EQ(cell(0, 0), u"b.exe");
  EXPECT_EQ(cell(0, 2), u"4%");
}

TEST_F(list_view, ItemsKeepTheirTextsAndData) {
  add_usage_columns();
  EXPECT_EQ(insert_row(5, u"x.exe"), 0);  // clamped to the end
  EXPECT_EQ(insert_row(-3, u"w.exe"), 0);
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = 1;
  item.lParam = -32768;
  EXPECT_TRUE(send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  item = LVITEMW{};
  item.mask = LVIF_PARAM;
  item.iItem = 1;
  ASSERT_TRUE(send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, -32768);

  set_cell(1, 1, u"12%");
  char16_t small[3] = {u'?', u'?', u'?'};
  item = LVITEMW{};
  item.iSubItem = 1;
  item.pszText = small;
  item.cchTextMax = 3;
  EXPECT_EQ(send(LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item)), 2);
  EXPECT_EQ(std::u16string(small), u"12");

  item = LVITEMW{};
  item.pszText = const_cast<LPWSTR>(u"y.exe");
  EXPECT_TRUE(send(LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(cell(0, 0), u"y.exe");

  // Records that name no row, no column or nothing at all.
  item = LVITEMW{};
  item.mask = LVIF_TEXT;
  item.iItem = 2;
  item.pszText = const_cast<LPWSTR>(u"z");
  EXPECT_FALSE(send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  item.iItem = 0;
  item.iSubItem = 3;
  EXPECT_FALSE(send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  item.iSubItem = 1;
  EXPECT_EQ(send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1);
  EXPECT_EQ(send(LVM_INSERTITEMW, 0, 0), -1);
  EXPECT_FALSE(send(LVM_SETITEMW, 0, 0));
  EXPECT_FALSE(send(LVM_DELETEITEM, 2));
  EXPECT_EQ(send(LVM_GETITEMCOUNT), 2);
}

TEST_F(list_view, FindThroughTheMessage) {
  add_usage_columns();
  insert_row(0, u"Foo.exe");
  insert_row(1, u"\u00E9diteur.exe");
  LVFINDINFOW find{};
  find.flags = LVFI_STRING;
  find.psz = u"FOO.EXE";
  EXPECT_EQ(send(LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(send(LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), -1);
  find.flags = LVFI_STRING | LVFI_WRAP;
  EXPECT_EQ(send(LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), 0);
  find.flags = LVFI_STRING;
  find.psz = u"\u00C9DITEUR.EXE";
  EXPECT_EQ(send(LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
  find.flags = 0;
  EXPECT_EQ(send(LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
  EXPECT_EQ(send(LVM_FINDITEMW, static_cast<WPARAM>(-1), 0), -1);
  find.flags = LVFI_PARAM;
  find.lParam = 0;
  EXPECT_EQ(send(LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), 1);
}

TEST_F(list_view, NextItemAfterTheLastPossibleStartIsNone) {
  add_usage_columns();
  add_rows(2);
  send(WM_KEYDOWN, VK_HOME);
  const WPARAM last_start = 0x7FFFFFFF;
  for (const LPARAM flags : {LPARAM{LVNI_ALL}, LPARAM{LVNI_SELECTED}, LPARAM{LVNI_FOCUSED}})
    EXPECT_EQ(send(LVM_GETNEXTITEM, last_start, flags), -1) << flags;
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
}

TEST_F(list_view, ExtendedStyleUnderAMask) {
  EXPECT_EQ(send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x00010020), 0);
  EXPECT_EQ(send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x00010020);
  EXPECT_EQ(send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, LVS_EX_GRIDLINES), 0x00010020);
  EXPECT_EQ(send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x00010001);
  EXPECT_EQ(send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0), 0x00010001);  // mask 0 reaches every bit
  EXPECT_EQ(send(LVM_GETEXTENDEDLISTVIEWSTYLE), 0);
}

TEST_F(list_view, ScrollRequestsMoveTheTopRowWithinItsRange) {
  add_usage_columns();
  add_rows(40);
  const int page = static_cast<int>(send(LVM_GETCOUNTPERPAGE));
  const int last_top = 40 - page;
  const int row = metrics().row_height;
  struct step {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int expected_top;
  };
  const step steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, 1},
      {WM_VSCROLL, SB_PAGEDOWN, 0, 1 + page},
      {WM_VSCROLL, SB_BOTTOM, 0, last_top},
      {WM_VSCROLL, SB_LINEDOWN, 0, last_top},
      {WM_VSCROLL, SB_LINEUP, 0, last_top - 1},
      {WM_VSCROLL, SB_TOP, 0, 0},
      {WM_VSCROLL, SB_LINEUP, 0, 0},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0, 7},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1000), 0, last_top},
      {WM_VSCROLL, SB_PAGEUP, 0, last_top - page},
      {WM_VSCROLL, SB_TOP, 0, 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0, 3},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-40)), 0, 4},  // a third of a notch is one row
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-20)), 0, 4},  // half a row waits for more
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-20)), 0, 5},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 2},
      {LVM_SCROLL, 0, 2 * row, 4},
      {LVM_SCROLL, 0, -row, 3},
      {LVM_SCROLL, 0, row - 1, 3},  // less than a row
  };
  for (const step& s : steps) {
    send(s.msg, s.wParam, s.lParam);
    EXPECT_EQ(send(LVM_GETTOPINDEX), s.expected_top) << "msg " << s.msg << " wParam " << s.wParam;
  }
  EXPECT_TRUE(send(LVM_ENSUREVISIBLE, 30, FALSE));
  EXPECT_EQ(send(LVM_GETTOPINDEX), 30 - page + 1);
  EXPECT_FALSE(send(LVM_ENSUREVISIBLE, 40, FALSE));
}

TEST_F(list_view, KeysMoveTheSelectionAndKeepItVisible) {
  add_usage_columns();
  add_rows(40);
  const int page = static_cast<int>(send(LVM_GETCOUNTPERPAGE));
  EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS);
  struct step {
    WPARAM key;
    int expected_selected;
    int expected_top;
  };
  const step steps[] = {
      {VK_DOWN, 0, 0},  // nothing selected yet: the first row
      {VK_DOWN, 1, 0},
      {VK_NEXT, 1 + page, 2},
      {VK_END, 39, 40 - page},
      {VK_DOWN, 39, 40 - page},
      {VK_HOME, 0, 0},
      {VK_UP, 0, 0},
      {VK_NEXT, page, 1},
      {VK_PRIOR, 0, 0},
  };
  for (const step& s : steps) {
    send(WM_KEYDOWN, s.key);
    EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), s.expected_selected) << "key " << s.key;
    EXPECT_EQ(send(LVM_GETTOPINDEX), s.expected_top) << "key " << s.key;
  }
  EXPECT_EQ(send(LVM_GETITEMSTATE, 0, both_states), both_states);
}

TEST_F(list_view, SelectionChangesAreReported) {
  add_usage_columns();
  add_rows(3);
  take_notifications();
  send(WM_KEYDOWN, VK_DOWN);
  send(WM_KEYDOWN, VK_DOWN);
  const auto log = take_notifications();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].code, LVN_ITEMCHANGED);
  EXPECT_EQ(log[0].item, 0);
  EXPECT_EQ(log[0].new_state, both_states);
  EXPECT_EQ(log[1].item, 0);
  EXPECT_EQ(log[1].old_state, both_states);
  EXPECT_EQ(log[1].new_state, 0u);
  EXPECT_EQ(log[2].item, 1);
  EXPECT_EQ(log[2].new_state, both_states);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  EXPECT_TRUE(send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  EXPECT_EQ(take_codes(), std::vector<UINT>{LVN_ITEMCHANGED});
}

TEST_F(list_view, DeletingTheSelectedRowDropsTheSelection) {
  add_usage_columns();
  add_rows(3);
  send(WM_KEYDOWN, VK_END);
  send(LVM_DELETEITEM, 0);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  send(LVM_DELETEITEM, 1);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
}

TEST_F(list_view, AClickSelectsTheRowUnderItAndTakesTheFocus) {
  add_usage_columns();
  add_rows(3);
  send(LVM_SETCOLUMNWIDTH, 0, width_lparam(105));
  send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  const list_metrics m = metrics();
  const int row2_y = m.header_height + 2 * m.row_height + 1;
  take_notifications();
  mouse(WM_LBUTTONDOWN, 150, row2_y);
  mouse(WM_LBUTTONUP, 150, row2_y);
  EXPECT_EQ(GetFocus(), list_);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  auto log = take_notifications();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].code, LVN_ITEMCHANGED);
  EXPECT_EQ(log[1].code, NM_CLICK);
  EXPECT_EQ(log[1].item, 2);

  // Without full-row selection only the first column's text takes the click.
  send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, 0);
  mouse(WM_LBUTTONDOWN, 150, row2_y);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  mouse(WM_LBUTTONDOWN, 3, m.header_height + 1);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  // Below the last row: nothing.
  mouse(WM_LBUTTONDOWN, 3, m.header_height + 5 * m.row_height);
  EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
}

TEST_F(list_view, DraggingAHeaderDividerResizesTheColumn) {
  add_usage_columns();
  send(LVM_SETCOLUMNWIDTH, 0, width_lparam(100));
  send(LVM_SETCOLUMNWIDTH, 1, width_lparam(50));
  send(LVM_SETCOLUMNWIDTH, 2, width_lparam(LVSCW_AUTOSIZE_USEHEADER));
  take_notifications();
  mouse(WM_LBUTTONDOWN, 102, 4);  // within the grip of column 0's right edge
  mouse(WM_MOUSEMOVE, 112, 4);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 110);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 2), 211 - 110 - 50);  // the last column gives way
  mouse(WM_LBUTTONUP, 132, 4);
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 130);
  auto log = take_notifications();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].code, HDN_ENDTRACKW);
  EXPECT_EQ(log[0].item, 0);
  EXPECT_EQ(log[0].width, 130);

  mouse(WM_LBUTTONDOWN, 180, 4);  // column 1's right edge, at 130 + 50
  mouse(WM_LBUTTONUP, 0, 4);      // dragged far past its left edge
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 1), 0);
  take_notifications();
  mouse(WM_MOUSEMOVE, 50, 4);  // no press: nothing moves
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 130);
}

TEST_F(list_view, ClickingAHeaderTitleReportsItsColumn) {
  add_usage_columns();
  send(LVM_SETCOLUMNWIDTH, 0, width_lparam(100));
  send(LVM_SETCOLUMNWIDTH, 1, width_lparam(50));
  take_notifications();
  mouse(WM_LBUTTONDOWN, 125, 4);
  mouse(WM_LBUTTONUP, 125, 4);
  auto log = take_notifications();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].code, LVN_COLUMNCLICK);
  EXPECT_EQ(log[0].subitem, 1);
  // Released elsewhere: no click.
  mouse(WM_LBUTTONDOWN, 40, 4);
  mouse(WM_LBUTTONUP, 125, 4);
  EXPECT_TRUE(take_notifications().empty());
  EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 100);
}

TEST_F(list_view, DescribesItsStateLineByLine) {
  add_usage_columns();
  send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x00010020);
  send(LVM_SETCOLUMNWIDTH, 0, width_lparam(105));
  send(LVM_SETCOLUMNWIDTH, 1, width_lparam(52));
  send(LVM_SETCOLUMNWIDTH, 2, width_lparam(LVSCW_AUTOSIZE_USEHEADER));
  insert_row(0, u"b.exe");
  insert_row(0, u"say \"hi\".exe");
  set_cell(1, 1, u"3%");
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = 1;
  item.lParam = -32768;
  send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  send(WM_KEYDOWN, VK_DOWN);
  const list_metrics m = metrics();
  const int per_page = (224 - m.header_height) / m.row_height;
  const std::string expected =
      "    list count=2 top=0 per_page=" + std::to_string(per_page) +
      " selected=0 ex_style=0x00010020 client=0,0,211,224 vscroll=0 header_height=" + std::to_string(m.header_height) +
      " row_height=" + std::to_string(m.row_height) +
      "\n"
      "    column index=0 text=\"Process\" width=105\n"
      "    column index=1 text=\"User\" width=52\n"
      "    column index=2 text=\"Kernel\" width=54\n"
      "    row index=0 data=0 texts=\"say \\\"hi\\\".exe\",\"\",\"\"\n"
      "    row index=1 data=-32768 texts=\"b.exe\",\"3%\",\"\"\n";
  EXPECT_EQ(describe(2), expected);
}

TEST_F(list_view, ANewFontIsMeasuredAgain) {
  add_usage_columns();
  const list_metrics before = metrics();
  ce::display::font_request big = ce::display::default_dialog_font();
  big.point_size = 16;
  send(WM_SETFONT, reinterpret_cast<WPARAM>(ce::display::font_handle(big)), TRUE);
  const list_metrics after = metrics();
  EXPECT_GT(after.row_height, before.row_height);
  EXPECT_GT(after.header_height, before.header_height);
  EXPECT_GT(send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"Process")), string_width(u"Process"));
  EXPECT_EQ(send(LVM_GETCOUNTPERPAGE), (224 - after.header_height) / after.row_height);
}

}  // namespace
}  // namespace list_view_tests
