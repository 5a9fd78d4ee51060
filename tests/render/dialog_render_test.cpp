// The program's main dialog, made as the program makes it and given a fixed sample, drawn on the headless
// screen and saved as PNG; then checked as a person would look at it, region by region, the regions
// taken from the window tree: titles inside their header cells, each cell's text where the list says,
// the selected row highlighted across, the labels inside their rectangles, the soft keys' captions.
#include "app_test_support.h"
#include "list_reading.h"
#include "rendered_screen.h"

#include <ce_internal/frame_buffer.h>
#include <ce_internal/window_description.h>
#include <window_dump.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

using render_tests::box;
using render_tests::dark;
using render_tests::light;

box box_of(const window_dump::rect& r) { return box{r.left, r.top, r.right, r.bottom}; }

box on_screen(HWND hwnd, long left, long top, long right, long bottom) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return box{origin.x + left, origin.y + top, origin.x + right, origin.y + bottom};
}

const char16_t kLongName[] = u"a-process-with-a-name-far-too-long-for-its-column.exe";

// The sample: a name too long for its column, the row that will be selected, and short ones.
usage_map fixed_sample() {
  return {{u"explorer.exe", {3, 12}},
          {kLongName, {7, 45}},
          {u"init", {100, 0}},
          {u"sh", {0, 0}}};
}

// The row that shows a name, as the list holds it.
int row_named(HWND list, const std::u16string& name) {
  const std::vector<app_test::list_row> rows = app_test::rows_of(list);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) return static_cast<int>(i);
  return -1;
}

class DialogRendering : public app_test::MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    if (HasFatalFailure()) return;
    // The fixed sample stands in for the monitor's: its worker ends before it could post one.
    m_dialog.m_monitor.stop(INFINITE);
    m_dialog.ShowWindow(SW_SHOW);
    ASSERT_EQ(0, app_test::run_pass(m_dialog.m_hWnd, fixed_sample(), 67));
    // The long name's row is selected, so that its cut text shows on the highlight.
    selected_row = row_named(m_dialog.m_list, kLongName);
    ASSERT_GE(selected_row, 0);
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ASSERT_TRUE(::SendMessageW(m_dialog.m_list, LVM_SETITEMSTATE, selected_row, reinterpret_cast<LPARAM>(&state)));
    render();
  }

  // Paints what is due, saves the screen and reads it and the window tree back.
  void render() {
    app_test::drain_queue();
    save_png();
    screen_ = std::make_unique<render_tests::rendered_screen>(png_path_);
    ASSERT_TRUE(screen_->ok()) << png_path_;
    tree_ = window_dump::parse(ce::internal::describe_windows());
    ASSERT_TRUE(tree_.ok()) << tree_.error;
  }

  // Kept where CE_RENDER_OUTPUT says, for a person to look at; else in the test's temporary folder.
  void save_png() {
    const char* kept = std::getenv("CE_RENDER_OUTPUT");
    png_path_ = kept && *kept ? std::string(kept) : process_temp_dir("render") + "/dialog.png";
    const std::vector<unsigned char> png = ce::display::frame_png();
    ASSERT_FALSE(png.empty());
    std::ofstream(png_path_, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
  }

  const window_dump::node& window_of(HWND hwnd) {
    const window_dump::node* found = window_dump::find_window(
        tree_, [&](const window_dump::node& w) { return w.number("hwnd") == reinterpret_cast<long long>(hwnd); });
    if (!found) ADD_FAILURE() << "no window " << hwnd << " in the tree";
    static const window_dump::node none;
    return found ? *found : none;
  }

  const window_dump::node& list_line() {
    const window_dump::node* line = window_of(m_dialog.m_list).first("list");
    if (!line) ADD_FAILURE() << "the list has no state line";
    static const window_dump::node none;
    return line ? *line : none;
  }

  // Each column's cell of a band of the list (client rows top..bottom), in screen pixels, from the tree.
  std::vector<box> cells(long top, long bottom) {
    std::vector<box> found;
    long left = 0;
    for (const window_dump::list_column& c : window_dump::columns_of(window_of(m_dialog.m_list))) {
      found.push_back(on_screen(m_dialog.m_list, left, top, left + c.width, bottom));
      left += c.width;
    }
    return found;
  }

  long header_height() { return list_line().number("header_height"); }
  long row_height() { return list_line().number("row_height"); }

  int selected_row = -1;
  std::string png_path_;
  std::unique_ptr<render_tests::rendered_screen> screen_;
  window_dump::tree tree_;
};

TEST_F(DialogRendering, ColumnTitlesLieInsideTheirHeaderCells) {
  const std::vector<box> header = cells(0, header_height());
  ASSERT_EQ(3u, header.size());
  for (size_t c = 0; c < header.size(); ++c) {
    const box ink = screen_->bounds_where(header[c], dark);
    EXPECT_FALSE(ink.empty()) << "no title in column " << c;
    // One pixel in from each side: the dividers are the cells' last columns.
    const box inside{header[c].left + 1, header[c].top, header[c].right - 1, header[c].bottom};
    EXPECT_TRUE(inside.contains(ink)) << "column " << c << " title " << to_string(ink) << " in " << to_string(inside);
  }
  // Whole titles: "Process", "User" and "Kernel" are short enough to show without being cut, so each
  // title is at least as wide as a few letters.
  for (size_t c = 0; c < header.size(); ++c)
    EXPECT_GE(screen_->bounds_where(header[c], dark).right - screen_->bounds_where(header[c], dark).left, 15) << c;
}

TEST_F(DialogRendering, EveryCellShowsItsTextInsideItsColumn) {
  const std::vector<window_dump::list_row> rows = window_dump::rows_of(window_of(m_dialog.m_list));
  ASSERT_EQ(4u, rows.size());
  const long top = list_line().number("top", 0);
  for (const window_dump::list_row& row : rows) {
    const long y = header_height() + (row.index - top) * row_height();
    const std::vector<box> row_cells = cells(y, y + row_height());
    ASSERT_EQ(row.texts.size(), row_cells.size());
    const bool selected = row.index == selected_row;
    for (size_t c = 0; c < row_cells.size(); ++c) {
      const box ink = selected ? screen_->bounds_where(row_cells[c], light) : screen_->bounds_where(row_cells[c], dark);
      EXPECT_EQ(!row.texts[c].empty(), !ink.empty()) << "row " << row.index << " column " << c;
      EXPECT_TRUE(row_cells[c].contains(ink)) << "row " << row.index << " column " << c;
    }
  }
}

TEST_F(DialogRendering, TheLongNameIsCutWithinItsColumn) {
  const long y = header_height() + (selected_row - list_line().number("top", 0)) * row_height();
  const std::vector<box> row_cells = cells(y, y + row_height());
  const box ink = screen_->bounds_where(row_cells[0], light);
  ASSERT_FALSE(ink.empty());
  // The text reaches almost to the column's end (it is cut, not dropped) and leaves the next column alone.
  EXPECT_GT(ink.right, row_cells[0].right - 20);
  EXPECT_LE(ink.right, row_cells[0].right);
}

bool highlight(COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHT); }

TEST_F(DialogRendering, TheSelectedRowIsHighlightedAcrossTheWholeRow) {
  for (long row = 0; row < 4; ++row) {
    const long y = header_height() + row * row_height();
    for (const box& cell : cells(y, y + row_height())) {
      const long area = (cell.right - cell.left) * (cell.bottom - cell.top);
      const long lit = screen_->count_where(cell, highlight);
      if (row == selected_row)
        EXPECT_GT(lit, area / 2) << "cell " << to_string(cell);
      else
        EXPECT_EQ(0, lit) << "row " << row << " cell " << to_string(cell);
    }
  }
}

TEST_F(DialogRendering, LabelsShowTheirTextsInsideTheirRectanglesWithoutOverlap) {
  std::vector<box> taken;
  window_dump::for_each_window(tree_.top_levels, [&](const window_dump::node& w) {
    const window_dump::node* line = w.first("static");
    if (!line || w.text("text").empty()) return;
    const box control = box_of(w.rect_of("rect"));
    const box text = box_of(line->rect_of("text_rect"));
    EXPECT_TRUE(control.contains(text)) << w.text("text") << ": text " << to_string(text) << " is cut by "
                                        << to_string(control);
    const box ink = screen_->bounds_where(control, dark);
    EXPECT_FALSE(ink.empty()) << w.text("text");
    const box slack{text.left - 1, text.top, text.right + 1, text.bottom};
    EXPECT_TRUE(slack.contains(ink)) << w.text("text") << ": ink " << to_string(ink) << " outside " << to_string(text);
    for (const box& other : taken) EXPECT_FALSE(other.meets(text)) << w.text("text") << " overlaps another label";
    taken.push_back(text);
  });
  EXPECT_EQ(4u, taken.size());
}

TEST_F(DialogRendering, SoftKeysReadDoneAndCancelInTheirHalvesOfTheBar) {
  const window_dump::node* bar = window_dump::window_holding(tree_, "button");
  ASSERT_NE(nullptr, bar);
  const box whole = box_of(bar->rect_of("rect"));
  const long middle = (whole.left + whole.right) / 2;
  const std::vector<window_dump::menu_button> buttons = window_dump::buttons_of(*bar);
  ASSERT_EQ(2u, buttons.size());
  EXPECT_EQ("Done", buttons[0].text);
  EXPECT_EQ("Cancel", buttons[1].text);
  const box left_half{whole.left, whole.top, middle, whole.bottom};
  const box right_half{middle, whole.top, whole.right, whole.bottom};
  const box done = screen_->bounds_where(box_of(buttons[0].where), light);
  const box cancel = screen_->bounds_where(box_of(buttons[1].where), light);
  EXPECT_TRUE(!done.empty() && left_half.contains(done)) << to_string(done);
  EXPECT_TRUE(!cancel.empty() && right_half.contains(cancel)) << to_string(cancel);
  // "Cancel" is the longer word, so it takes more width than "Done".
  EXPECT_GT(cancel.right - cancel.left, done.right - done.left);
  // Centred in their keys, within a few pixels.
  const auto centre = [](const box& b) { return (b.left + b.right) / 2; };
  EXPECT_NEAR(centre(box_of(buttons[0].where)), centre(done), 3);
  EXPECT_NEAR(centre(box_of(buttons[1].where)), centre(cancel), 3);
}

TEST_F(DialogRendering, TopBarShowsTheTitleInLightTextOnTheLeft) {
  const window_dump::node* top_bar = window_dump::find_window(tree_, window_dump::with_class("HHTaskBar"));
  ASSERT_NE(nullptr, top_bar);
  const box bar = box_of(top_bar->rect_of("rect"));
  const box title = screen_->bounds_where(box{bar.left, bar.top, bar.left + bar.right / 2, bar.bottom}, light);
  EXPECT_FALSE(title.empty());
  EXPECT_LT(title.left, bar.left + 12);
  const window_dump::node* ok_line = top_bar->first("ok_button");
  if (!ok_line) return;  // the dialog asked for no OK button
  const box ok = box_of(ok_line->rect_of("rect"));
  EXPECT_FALSE(screen_->bounds_where(ok, light).empty());
  EXPECT_FALSE(ok.meets(title));
}

// An update pass that changes one cell repaints that row only, not the header or the other rows.
TEST_F(DialogRendering, AnUpdatePassRepaintsOnlyTheRowThatChanged) {
  usage_map next = fixed_sample();
  next[u"init"] = {99, 0};
  const long top = list_line().number("top", 0);
  ASSERT_EQ(0, app_test::run_pass(m_dialog.m_hWnd, next, 67));
  RECT due{};
  ASSERT_TRUE(::GetUpdateRect(m_dialog.m_list, &due, FALSE));
  const int init_row = row_named(m_dialog.m_list, u"init");
  ASSERT_GE(init_row, 0);
  const long y = header_height() + (init_row - top) * row_height();
  EXPECT_EQ(y, due.top);
  EXPECT_EQ(y + row_height(), due.bottom);
}

// The thumb stands out darker than its groove.
// Held down, a soft key shows in the highlight colour; let go elsewhere, it is drawn plain again.
TEST_F(DialogRendering, ASoftKeyHeldDownIsHighlighted) {
  const window_dump::node* bar = window_dump::window_holding(tree_, "button");
  ASSERT_NE(nullptr, bar);
  const HWND bar_window = reinterpret_cast<HWND>(bar->number("hwnd"));
  const box done = box_of(window_dump::buttons_of(*bar)[0].where);
  POINT centre{static_cast<LONG>((done.left + done.right) / 2), static_cast<LONG>((done.top + done.bottom) / 2)};
  ::ScreenToClient(bar_window, &centre);
  const long area = (done.right - done.left) * (done.bottom - done.top);
  EXPECT_EQ(0, screen_->count_where(done, highlight));
  ::SendMessageW(bar_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  render();
  EXPECT_GT(screen_->count_where(done, highlight), area / 2);
  EXPECT_FALSE(screen_->bounds_where(done, light).empty()) << "the caption stays readable while held";
  ::SendMessageW(bar_window, WM_CANCELMODE, 0, 0);
  render();
  EXPECT_EQ(0, screen_->count_where(done, highlight));
}

// While the list's redraw is off its changes stay off the screen; once on, they show.
TEST_F(DialogRendering, NothingOfTheListChangesOnScreenWhileItsRedrawIsOff) {
  const int row = row_named(m_dialog.m_list, u"sh");
  ASSERT_GE(row, 0);
  const long y = header_height() + (row - list_line().number("top", 0)) * row_height();
  const box user = cells(y, y + row_height())[1];
  const long before = screen_->count_where(user, dark);
  ASSERT_GT(before, 0);
  ::SendMessageW(m_dialog.m_list, WM_SETREDRAW, FALSE, 0);
  LVITEMW item{};
  item.iSubItem = 1;
  WCHAR wider[] = u"100%";
  item.pszText = wider;
  ::SendMessageW(m_dialog.m_list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  ::InvalidateRect(m_dialog.m_list, nullptr, TRUE);
  ::UpdateWindow(m_dialog.m_list);
  render();
  EXPECT_EQ(before, screen_->count_where(user, dark));
  ::SendMessageW(m_dialog.m_list, WM_SETREDRAW, TRUE, 0);
  render();
  EXPECT_GT(screen_->count_where(user, dark), before);
}

bool thumb_face(COLORREF c) { return render_tests::luminance(c) < render_tests::luminance(GetSysColor(COLOR_SCROLLBAR)) - 40; }

// Rows beyond a page bring the scroll bar, right of the list's client area, with its thumb at the top;
// scrolled to the end, the thumb is at the bottom and the rows shown are the last ones.
TEST_F(DialogRendering, TheScrollBarsThumbFollowsTheTopRow) {
  ASSERT_EQ(0, app_test::run_pass(m_dialog.m_hWnd, app_test::numbered_sample(40), 0));
  render();
  ASSERT_EQ(1, list_line().number("vscroll"));
  const window_dump::rect client = list_line().rect_of("client");
  const box bar = on_screen(m_dialog.m_list, client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom);
  const box at_top = screen_->bounds_where(bar, thumb_face);
  ASSERT_FALSE(at_top.empty());
  EXPECT_EQ(bar.top, at_top.top);
  EXPECT_LT(at_top.bottom, bar.bottom - 20);  // a page of 40 rows: well short of the whole track

  ::SendMessageW(m_dialog.m_list, WM_VSCROLL, SB_BOTTOM, 0);
  render();
  const box at_bottom = screen_->bounds_where(bar, thumb_face);
  EXPECT_EQ(bar.bottom, at_bottom.bottom);
  EXPECT_EQ(at_top.bottom - at_top.top, at_bottom.bottom - at_bottom.top);
  // The last row is the one drawn at the bottom of the list, with text in its first cell.
  const long top = list_line().number("top");
  EXPECT_EQ(40 - list_line().number("per_page"), top);
  const long y = header_height() + (39 - top) * row_height();
  EXPECT_FALSE(screen_->bounds_where(cells(y, y + row_height())[0], dark).empty());
}

// The input panel, once shown, is a keyboard above the menu bar: key faces with their letters.
TEST_F(DialogRendering, TheInputPanelShowsAKeyboardAboveTheMenuBar) {
  ASSERT_TRUE(::SipShowIM(SIPF_ON));
  render();
  const window_dump::node* panel = window_dump::find_window(tree_, window_dump::with_class("SipWndClass"));
  const window_dump::node* bar = window_dump::window_holding(tree_, "button");
  ASSERT_NE(nullptr, panel);
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(1, panel->number("visible"));
  const box keys = box_of(panel->rect_of("rect"));
  EXPECT_EQ(box_of(bar->rect_of("rect")).top, keys.bottom);
  // Letters on white key faces in each fifth of the panel's height, across most of its width.
  const long row = (keys.bottom - keys.top) / 5;
  for (long r = 0; r < 5; ++r) {
    const box band{keys.left, keys.top + r * row, keys.right, keys.top + (r + 1) * row};
    const box ink = screen_->bounds_where(band, dark);
    EXPECT_FALSE(ink.empty()) << "key row " << r;
    EXPECT_GT(screen_->count_where(band, [](COLORREF c) { return c == RGB(255, 255, 255); }),
              (band.right - band.left) * (band.bottom - band.top) / 3)
        << "key row " << r;
  }
  ::SipShowIM(SIPF_OFF);
  app_test::drain_queue();
}

}  // namespace
