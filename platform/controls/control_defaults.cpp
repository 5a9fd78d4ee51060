#include "control_defaults.h"

#include <ce_internal/window_manager.h>

namespace ce::controls {

void notify_parent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT control_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return ce::internal::font_message(hwnd, msg, wParam);
    case WM_GETFONT:
      return ce::internal::font_message(hwnd, msg, wParam);
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK plain_control_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return control_default(hwnd, msg, wParam, lParam);
}

}  // namespace ce::controls
