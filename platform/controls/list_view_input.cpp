#include "list_view_control.h"

#include <algorithm>
#include <cstdlib>

namespace ce::controls {
namespace {

// How far from a header divider a press still grabs it, in pixels.
constexpr int divider_grip = 4;
constexpr int wheel_rows = 3;

int page_of(const list_view& list) { return std::max(list.model.count_per_page(), 1); }

// The column whose right edge is nearest to x within the grip (the later one on a tie, so that a
// column dragged down to nothing can be pulled open again), or -1.
int divider_at(const list_view& list, int x) {
  int found = -1;
  int nearest = divider_grip + 1;
  int right = 0;
  for (int i = 0; i < list.model.column_count(); ++i) {
    right += list.model.laid_out_width(i);
    const int distance = std::abs(x - right);
    if (distance <= nearest) {
      nearest = distance;
      found = i;
    }
  }
  return nearest <= divider_grip ? found : -1;
}

int column_at(const list_view& list, int x) {
  int left = 0;
  for (int i = 0; i < list.model.column_count(); ++i) {
    const int right = left + list.model.laid_out_width(i);
    if (x >= left && x < right) return i;
    left = right;
  }
  return -1;
}

// Under LVS_EX_FULLROWSELECT the whole row takes a click; otherwise only the first column's text.
bool hits_row(HWND hwnd, const list_view& list, int row, int x) {
  if (row < 0 || list.model.column_count() == 0) return false;
  if (list.ex_style & LVS_EX_FULLROWSELECT) return x >= 0 && x < list.model.column_left(list.model.column_count());
  const int label = text_width(hwnd, list.model.text(row, list.model.column(0).subitem)) + 2 * list_view_model::text_margin;
  return x >= 0 && x < std::min(label, list.model.laid_out_width(0));
}

void send_click(HWND hwnd, int row, int subitem, POINT at, UINT code) {
  NMLISTVIEW nm{};
  nm.iItem = row;
  nm.iSubItem = subitem;
  nm.ptAction = at;
  send_notify(hwnd, &nm.hdr, code);
}

void press_header(HWND hwnd, list_view& list, POINT at) {
  const int divider = divider_at(list, at.x);
  if (divider >= 0) {
    list.press = header_press{divider, true, at.x, list.model.laid_out_width(divider)};
    return;
  }
  list.press = header_press{column_at(list, at.x), false, at.x, 0};
  if (list.press.column >= 0) invalidate_header(hwnd, list);
}

void press_rows(HWND hwnd, list_view& list, POINT at) {
  SetFocus(hwnd);
  if (!still_alive(hwnd, list)) return;  // the window that lost the focus may have destroyed the list
  const int under = list.model.row_at(at.y);
  const int row = hits_row(hwnd, list, under, at.x) ? under : -1;
  if (select_row(hwnd, list, row)) send_click(hwnd, row, 0, at, NM_CLICK);
}

void drag_divider(HWND hwnd, list_view& list, int x) {
  const int column = list.press.column;
  list.model.set_column_width(column, std::max(list.press.start_width + x - list.press.start_x, 0));
  invalidate_columns_from(hwnd, list, column);
}

void release(HWND hwnd, list_view& list, POINT at) {
  const header_press press = list.press;
  if (press.divider) drag_divider(hwnd, list, at.x);
  list.press = header_press{};
  if (press.column < 0) return;
  if (press.divider) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = list.model.laid_out_width(press.column);
    NMHEADERW nm{};
    nm.iItem = press.column;
    nm.pitem = &item;
    send_notify(hwnd, &nm.hdr, HDN_ENDTRACKW);
    return;
  }
  invalidate_header(hwnd, list);
  if (at.y >= 0 && at.y < list.model.header_height() && column_at(list, at.x) == press.column)
    send_click(hwnd, -1, press.column, at, LVN_COLUMNCLICK);
}

LRESULT mouse_message(HWND hwnd, list_view& list, UINT msg, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (msg == WM_LBUTTONDOWN) {
    if (at.y >= 0 && at.y < list.model.header_height()) press_header(hwnd, list, at);
    else press_rows(hwnd, list, at);
  } else if (msg == WM_MOUSEMOVE) {
    if (list.press.divider) drag_divider(hwnd, list, at.x);
  } else {
    release(hwnd, list, at);
  }
  return 0;
}

// Where a key moves the selection from the current row (the focused one when none is selected).
int key_target(const list_view& list, WPARAM key) {
  const int count = list.model.row_count();
  const int current = list.model.selected() >= 0 ? list.model.selected() : list.model.focused();
  if (key == VK_END) return count - 1;
  if (current < 0 || key == VK_HOME) return 0;
  int step = 0;
  switch (key) {
    case VK_UP: step = -1; break;
    case VK_DOWN: step = 1; break;
    case VK_PRIOR: step = -page_of(list); break;
    case VK_NEXT: step = page_of(list); break;
    default: return -1;
  }
  return std::clamp(current + step, 0, count - 1);
}

bool moves_selection(WPARAM key) {
  return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
}

LRESULT key_down(HWND hwnd, list_view& list, WPARAM key) {
  if (moves_selection(key) && list.model.row_count() > 0) select_row(hwnd, list, key_target(list, key));
  return 0;
}

LRESULT vertical_scroll(HWND hwnd, list_view& list, WPARAM wParam) {
  const int top = list.model.top();
  switch (LOWORD(wParam)) {
    case SB_LINEUP: scroll_rows_to(hwnd, list, top - 1); break;
    case SB_LINEDOWN: scroll_rows_to(hwnd, list, top + 1); break;
    case SB_PAGEUP: scroll_rows_to(hwnd, list, top - page_of(list)); break;
    case SB_PAGEDOWN: scroll_rows_to(hwnd, list, top + page_of(list)); break;
    case SB_TOP: scroll_rows_to(hwnd, list, 0); break;
    case SB_BOTTOM: scroll_rows_to(hwnd, list, list.model.row_count()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: scroll_rows_to(hwnd, list, HIWORD(wParam)); break;
    default: break;
  }
  return 0;
}

// Partial turns of a fine wheel add up until they make a whole row.
LRESULT mouse_wheel(HWND hwnd, list_view& list, WPARAM wParam) {
  list.wheel_remainder += GET_WHEEL_DELTA_WPARAM(wParam) * wheel_rows;
  const int rows = list.wheel_remainder / WHEEL_DELTA;
  list.wheel_remainder -= rows * WHEEL_DELTA;
  scroll_rows_to(hwnd, list, list.model.top() - rows);
  return 0;
}

LRESULT ensure_visible(HWND hwnd, list_view& list, int row, bool partial_ok) {
  const int old_top = list.model.top();
  if (!list.model.ensure_visible(row, partial_ok)) return FALSE;
  if (list.model.top() != old_top) invalidate_rows_from(hwnd, list, list.model.top());
  return TRUE;
}

// LVM_SCROLL's distance is in pixels; the report view scrolls by whole rows, the part of a row left
// over is dropped. There is no horizontal scrolling: the columns are laid out in the client width.
LRESULT scroll_pixels(HWND hwnd, list_view& list, int dy) {
  scroll_rows_to(hwnd, list, list.model.top() + dy / list.model.row_height());
  return TRUE;
}

}  // namespace

LRESULT input_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return mouse_message(hwnd, list, msg, lParam);
    case WM_KEYDOWN: return key_down(hwnd, list, wParam);
    case WM_VSCROLL: return vertical_scroll(hwnd, list, wParam);
    case WM_MOUSEWHEEL: return mouse_wheel(hwnd, list, wParam);
    case LVM_ENSUREVISIBLE: return ensure_visible(hwnd, list, static_cast<int>(wParam), lParam != 0);
    case LVM_SCROLL: return scroll_pixels(hwnd, list, static_cast<int>(lParam));
    case LVM_GETTOPINDEX: return list.model.top();
    case LVM_GETCOUNTPERPAGE: return list.model.count_per_page();
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace ce::controls
