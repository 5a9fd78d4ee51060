#include "control_defaults.h"

namespace ce::controls {

LRESULT CALLBACK static_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONUP:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
      return 0;
    default:
      return control_default(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
