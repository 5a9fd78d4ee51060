// The report view drawn from the list's state: the header band with the column titles and dividers,
// the rows in view cell by cell, the selection, and the vertical scroll bar's thumb.
#include "control_painting.h"
#include "list_view_control.h"

#include <algorithm>

namespace ce::controls {
namespace {

// The thumb never shrinks below this, so that it stays visible on a long list.
constexpr int min_thumb = 8;

bool meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

UINT alignment_of(const list_column& column, int index) {
  // The first column's text always starts at its left, as on the device.
  if (index == 0) return DT_LEFT;
  if (column.format & LVCFMT_RIGHT) return DT_RIGHT;
  if (column.format & LVCFMT_CENTER) return DT_CENTER;
  return DT_LEFT;
}

// A cell's text, inside the cell less its margins, cut with an ellipsis when it does not fit.
void draw_cell_text(HDC dc, const std::u16string& text, RECT cell, UINT align) {
  if (text.empty()) return;
  cell.left += list_view_model::text_margin;
  cell.right -= list_view_model::text_margin;
  if (cell.right <= cell.left) return;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

RECT cell_rect(const list_view_model& m, int column, int top, int bottom) {
  const int left = m.column_left(column);
  return RECT{left, top, left + m.laid_out_width(column), bottom};
}

void paint_header(HDC dc, const list_view& list) {
  const list_view_model& m = list.model;
  const int bottom = m.header_height();
  fill_with(dc, RECT{0, 0, m.client_width(), bottom}, COLOR_BTNFACE);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int c = 0; c < m.column_count(); ++c) {
    const RECT cell = cell_rect(m, c, 0, bottom);
    if (list.press.column == c && !list.press.divider) fill_with(dc, cell, COLOR_BTNSHADOW);
    draw_cell_text(dc, m.column(c).text, cell, alignment_of(m.column(c), c));
    fill_with(dc, RECT{cell.right - 1, 1, cell.right, bottom - 1}, COLOR_BTNSHADOW);  // the divider
  }
  fill_with(dc, RECT{0, bottom - 1, m.client_width(), bottom}, COLOR_BTNSHADOW);
}

// Where the selection colour goes: the whole row under LVS_EX_FULLROWSELECT, else the first cell's label.
RECT highlight_of(HWND hwnd, const list_view& list, int row, int top, int bottom) {
  const list_view_model& m = list.model;
  if (list.ex_style & LVS_EX_FULLROWSELECT) return RECT{0, top, m.column_left(m.column_count()), bottom};
  const int label = text_width(hwnd, m.text(row, m.column(0).subitem)) + 2 * list_view_model::text_margin;
  return RECT{0, top, std::min(label, m.laid_out_width(0)), bottom};
}

void paint_row(HWND hwnd, HDC dc, const list_view& list, int row) {
  const list_view_model& m = list.model;
  const int top = m.row_top(row);
  const int bottom = top + m.row_height();
  fill_with(dc, RECT{0, top, m.client_width(), bottom}, COLOR_WINDOW);
  const bool selected = m.selected() == row && m.column_count() > 0;
  if (selected) fill_with(dc, highlight_of(hwnd, list, row, top, bottom), COLOR_HIGHLIGHT);
  for (int c = 0; c < m.column_count(); ++c) {
    const bool on_highlight = selected && (c == 0 || (list.ex_style & LVS_EX_FULLROWSELECT));
    SetTextColor(dc, GetSysColor(on_highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    draw_cell_text(dc, m.text(row, m.column(c).subitem), cell_rect(m, c, top, bottom), alignment_of(m.column(c), c));
  }
}

void paint_rows(HWND hwnd, HDC dc, const list_view& list, const RECT& update) {
  const list_view_model& m = list.model;
  int y = m.header_height();
  for (int row = m.top(); row < m.row_count() && y < m.client_height(); ++row, y += m.row_height())
    if (meets(RECT{0, y, m.client_width(), y + m.row_height()}, update)) paint_row(hwnd, dc, list, row);
  if (y < m.client_height()) fill_with(dc, RECT{0, y, m.client_width(), m.client_height()}, COLOR_WINDOW);
}

// The bar lies right of the client area, in the frame: its groove, and a thumb as long as the page is
// a part of the rows, as far down as the top row is.
void paint_scroll_bar(HWND hwnd, const list_view& list) {
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL)) return;
  const list_view_model& m = list.model;
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const int left = origin.x - window.left + m.client_width();
  const int top = origin.y - window.top;
  const RECT groove{left, top, left + GetSystemMetrics(SM_CXVSCROLL), top + m.client_height()};
  const int track = m.client_height();
  const int rows = std::max(m.row_count(), 1);
  const int page = std::min(m.count_per_page(), rows);
  const int thumb = std::clamp(track * page / rows, std::min(min_thumb, track), track);
  const int hidden = std::max(rows - page, 1);
  const int thumb_top = top + (track - thumb) * std::min(m.top(), hidden) / hidden;
  HDC dc = GetWindowDC(hwnd);
  fill_with(dc, groove, COLOR_SCROLLBAR);
  const RECT thumb_rect{groove.left + 1, thumb_top, groove.right - 1, thumb_top + thumb};
  fill_with(dc, thumb_rect, COLOR_BTNSHADOW);  // darker than the groove, to be seen at a glance
  FrameRect(dc, &thumb_rect, GetSysColorBrush(COLOR_3DDKSHADOW));
  ReleaseDC(hwnd, dc);
}

}  // namespace

void paint_list(HWND hwnd, list_view& list) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (list.held.redraw_off) {
    // Nothing is drawn while redraw is off; what was due is drawn once it is on again.
    invalidate_area(hwnd, &ps.rcPaint);
    EndPaint(hwnd, &ps);
    return;
  }
  const HGDIOBJ old_font = select_window_font(hwnd, dc);
  SetBkMode(dc, TRANSPARENT);
  if (ps.rcPaint.top < list.model.header_height()) paint_header(dc, list);
  paint_rows(hwnd, dc, list, ps.rcPaint);
  if (old_font) SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
  paint_scroll_bar(hwnd, list);
}

}  // namespace ce::controls
