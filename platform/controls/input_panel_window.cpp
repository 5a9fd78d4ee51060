// The input panel's window follows the panel's state in the shell; it never takes the activation.
#include "input_panel_window.h"
#include "input_panel_keyboard.h"

#include <aygshell.h>
#include <ce_internal/input_panel.h>

namespace ce::controls {
namespace {

void follow_panel_state(HWND hwnd) {
  SIPINFO info{};
  info.cbSize = sizeof info;
  if (!SipGetInfo(&info)) return;
  if (!(info.fdwFlags & SIPF_ON)) {
    ShowWindow(hwnd, SW_HIDE);
    return;
  }
  const RECT& r = info.rcSipRect;
  SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

LRESULT CALLBACK input_panel_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case ce::internal::input_panel_sync:
      follow_panel_state(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT:
      paint_keyboard(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
