#include "list_view.h"

#include "control_defaults.h"
#include "list_view_control.h"

#include <ce_internal/window_description.h>

namespace ce::controls {
namespace {

void create_state(HWND hwnd) {
  auto* list = new list_view;
  SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(list));
  measure_font(hwnd, *list);
  update_layout(hwnd, *list);
}

void destroy_state(HWND hwnd) {
  delete list_of(hwnd);
  SetWindowLongPtrW(hwnd, 0, 0);
}

LRESULT set_extended_style(HWND hwnd, list_view& list, WPARAM mask, LPARAM style) {
  const DWORD old = list.ex_style;
  const DWORD bits = mask ? static_cast<DWORD>(mask) : ~DWORD{0};
  list.ex_style = (old & ~bits) | (static_cast<DWORD>(style) & bits);
  if (list.ex_style != old) invalidate_all(hwnd);
  return static_cast<LRESULT>(old);
}

// The messages about the whole control; *handled false for the others.
LRESULT control_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  switch (msg) {
    case WM_SIZE:
      update_layout(hwnd, list);
      return 0;
    case WM_SETFONT: {
      const LRESULT r = control_default(hwnd, msg, wParam, lParam);
      measure_font(hwnd, list);
      update_layout(hwnd, list);
      return r;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return set_extended_style(hwnd, list, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(list.ex_style);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_PAINT:
      paint_list(hwnd, list);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel of the client area
    case WM_SETREDRAW:
      return set_list_redraw(hwnd, list, wParam != FALSE);
    case CEM_DESCRIBE_STATE:
      if (wParam) describe_list(hwnd, list, reinterpret_cast<std::string*>(wParam), static_cast<int>(lParam));
      return 0;
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace

list_view* list_of(HWND hwnd) { return reinterpret_cast<list_view*>(GetWindowLongPtrW(hwnd, 0)); }

LRESULT CALLBACK list_view_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    create_state(hwnd);
    return 0;
  }
  if (msg == WM_NCDESTROY) {
    destroy_state(hwnd);
    return control_default(hwnd, msg, wParam, lParam);
  }
  list_view* list = list_of(hwnd);
  if (!list) return control_default(hwnd, msg, wParam, lParam);
  for (auto group : {control_message, column_message, item_message, input_message}) {
    bool handled = true;
    const LRESULT r = group(hwnd, *list, msg, wParam, lParam, &handled);
    if (handled) return r;
  }
  return control_default(hwnd, msg, wParam, lParam);
}

}  // namespace ce::controls
