// The list view's window side, shared by the files that handle its messages: the state each list
// keeps behind its extra bytes and the few steps that every handler needs.
#pragma once

#include "list_view_model.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

namespace ce::controls {

// A press on the header band: a divider being dragged or a title held down.
struct header_press {
  int column = -1;
  bool divider = false;
  int start_x = 0;
  int start_width = 0;
};

// What needs repainting while redraw is off, kept to be invalidated when it comes back on, so that a
// batch of changes repaints only the rows it touched.
struct held_invalidation {
  bool redraw_off = false;
  bool all = false;
  std::vector<RECT> areas;  // client pixels
};

struct list_view {
  list_view_model model;
  DWORD ex_style = 0;
  header_press press;
  int wheel_remainder = 0;  // wheel rotation not yet turned into whole rows, times 3
  held_invalidation held;
};

// The state of a list view window; null before creation and after destruction.
list_view* list_of(HWND hwnd);

// ---- measuring, in the list's font ----
int text_width(HWND hwnd, std::u16string_view text);
// Header and row heights from the font's line height, and every header title's width.
void measure_font(HWND hwnd, list_view& list);

// ---- keeping the window in step with the model ----
// Reads the client size, shows or hides the vertical scroll bar as the rows need it (the client
// width follows the bar) and repaints all when the layout moved.
void update_layout(HWND hwnd, list_view& list);
void invalidate_all(HWND hwnd);
void invalidate_header(HWND hwnd, const list_view& list);
// From a row to the bottom of the client area (rows that moved), or one row alone.
void invalidate_rows_from(HWND hwnd, const list_view& list, int row);
void invalidate_row(HWND hwnd, const list_view& list, int row);
// Everything right of a column's left edge, which moves when the column changes.
void invalidate_columns_from(HWND hwnd, const list_view& list, int index);
// Every invalidation of the list goes through here: a client area (null: the whole window with its
// frame), held back while redraw is off.
void invalidate_area(HWND hwnd, const RECT* area);
// WM_SETREDRAW: off holds invalidation back; on lets the window manager's rule turn redraw on, then
// keeps only what was due before and what changed meanwhile.
LRESULT set_list_redraw(HWND hwnd, list_view& list, bool on);
// After rows were inserted or deleted at a row.
void rows_changed(HWND hwnd, list_view& list, int row, int old_top);
// Scrolls so the top row becomes top, repainting the rows when it moved.
void scroll_rows_to(HWND hwnd, list_view& list, int top);

// ---- telling the parent ----
void send_notify(HWND hwnd, NMHDR* header, UINT code);
// The parent may destroy the list while it handles a notification: after each one, false means that
// list is gone and must not be touched again.
bool still_alive(HWND hwnd, const list_view& list);
// LVN_ITEMCHANGED for each change, and the rows repainted; false once the list is gone.
bool report_state_changes(HWND hwnd, list_view& list, const std::vector<list_state_change>& changes);
// Selects and focuses one row (or none: -1), keeping it visible; false once the list is gone.
bool select_row(HWND hwnd, list_view& list, int row);

// ---- message groups ----
// Each answers *handled = false for a message it does not take.
LRESULT column_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
LRESULT item_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
LRESULT input_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
// Draws the header, the rows in view and the scroll bar (WM_PAINT).
void paint_list(HWND hwnd, list_view& list);
// The list's own lines of the window description.
void describe_list(HWND hwnd, const list_view& list, std::string* out, int depth);

// Copies a text into a caller's buffer, truncated to fit and always terminated; the units copied.
int copy_text_out(const std::u16string& text, LPWSTR buffer, int capacity);
std::u16string text_in(LPCWSTR text);

}  // namespace ce::controls
