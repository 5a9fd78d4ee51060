#include "list_view_control.h"

#include <ce_internal/font_metrics.h>
#include <ce_internal/window_manager.h>

#include <algorithm>

namespace ce::controls {
namespace {

// Rows keep a pixel and a half above and below their text; the header band a little more, for its
// raised edge.
constexpr int row_padding = 3;
constexpr int header_padding = 6;

HFONT font_of(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }

void invalidate_band(HWND hwnd, const list_view& list, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, list.model.client_height());
  if (top >= bottom) return;
  const RECT band{0, top, list.model.client_width(), bottom};
  invalidate_area(hwnd, &band);
}

void read_client_size(HWND hwnd, list_view& list) {
  RECT client{};
  GetClientRect(hwnd, &client);
  list.model.set_client_size(client.right - client.left, client.bottom - client.top);
}

}  // namespace

int text_width(HWND hwnd, std::u16string_view text) {
  return ce::display::text_extent(font_of(hwnd), text, ce::internal::current_screen().dpi).cx;
}

void measure_font(HWND hwnd, list_view& list) {
  const int line = ce::display::text_extent(font_of(hwnd), u"", ce::internal::current_screen().dpi).cy;
  list.model.set_line_heights(line + header_padding, line + row_padding);
  for (int i = 0; i < list.model.column_count(); ++i)
    list.model.column(i).header_text_width = text_width(hwnd, list.model.column(i).text);
  invalidate_all(hwnd);
}

void update_layout(HWND hwnd, list_view& list) {
  read_client_size(hwnd, list);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const bool shown = (style & WS_VSCROLL) != 0;
  if (list.model.needs_scroll_bar() == shown) return;
  SetWindowLongW(hwnd, GWL_STYLE, style ^ WS_VSCROLL);
  read_client_size(hwnd, list);
  // The frame changed: the window hears of its new client size as from any resize.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  invalidate_all(hwnd);
}

void invalidate_all(HWND hwnd) { invalidate_area(hwnd, nullptr); }

void invalidate_header(HWND hwnd, const list_view& list) { invalidate_band(hwnd, list, 0, list.model.header_height()); }

void invalidate_rows_from(HWND hwnd, const list_view& list, int row) {
  const int top = std::max(list.model.row_top(row), list.model.header_height());
  invalidate_band(hwnd, list, top, list.model.client_height());
}

void invalidate_row(HWND hwnd, const list_view& list, int row) {
  if (row < list.model.top()) return;
  const int top = list.model.row_top(row);
  invalidate_band(hwnd, list, top, top + list.model.row_height());
}

void invalidate_columns_from(HWND hwnd, const list_view& list, int index) {
  const RECT area{list.model.column_left(index), 0, list.model.client_width(), list.model.client_height()};
  invalidate_area(hwnd, &area);
}

void rows_changed(HWND hwnd, list_view& list, int row, int old_top) {
  update_layout(hwnd, list);
  invalidate_rows_from(hwnd, list, list.model.top() != old_top ? list.model.top() : row);
}

void scroll_rows_to(HWND hwnd, list_view& list, int top) {
  if (list.model.scroll_to(top)) invalidate_rows_from(hwnd, list, list.model.top());
}

void send_notify(HWND hwnd, NMHDR* header, UINT code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  header->hwndFrom = hwnd;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header->code = code;
  SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

bool still_alive(HWND hwnd, const list_view& list) { return IsWindow(hwnd) && list_of(hwnd) == &list; }

bool report_state_changes(HWND hwnd, list_view& list, const std::vector<list_state_change>& changes) {
  for (const list_state_change& change : changes) {
    if (!still_alive(hwnd, list)) return false;
    invalidate_row(hwnd, list, change.row);
    NMLISTVIEW nm{};
    nm.iItem = change.row;
    nm.uNewState = change.new_state;
    nm.uOldState = change.old_state;
    nm.uChanged = LVIF_STATE;
    if (list.model.valid_row(change.row)) nm.lParam = static_cast<LPARAM>(list.model.row(change.row).data);
    send_notify(hwnd, &nm.hdr, LVN_ITEMCHANGED);
  }
  return still_alive(hwnd, list);
}

bool select_row(HWND hwnd, list_view& list, int row) {
  const unsigned both = LVIS_SELECTED | LVIS_FOCUSED;
  if (!report_state_changes(hwnd, list, row < 0 ? list.model.set_state(-1, 0, LVIS_SELECTED) : list.model.set_state(row, both, both)))
    return false;
  const int old_top = list.model.top();
  list.model.ensure_visible(row, false);
  if (list.model.top() != old_top) invalidate_rows_from(hwnd, list, list.model.top());
  return true;
}

int copy_text_out(const std::u16string& text, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  text.copy(buffer, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

std::u16string text_in(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace ce::controls
