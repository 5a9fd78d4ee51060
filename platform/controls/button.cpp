#include "control_defaults.h"

namespace ce::controls {
namespace {

DWORD button_type(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool is_push_button(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

}  // namespace

// The check state of a button lives in its first extra bytes.
LRESULT CALLBACK button_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: {
      const DWORD type = button_type(hwnd);
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    }
    case WM_LBUTTONUP:
      notify_parent(hwnd, BN_CLICKED);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) notify_parent(hwnd, BN_CLICKED);
      return 0;
    case BM_CLICK:
      SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETCHECK:
      return is_push_button(button_type(hwnd)) ? BST_UNCHECKED : GetWindowLongPtrW(hwnd, 0);
    case BM_SETCHECK:
      if (!is_push_button(button_type(hwnd))) SetWindowLongPtrW(hwnd, 0, static_cast<LONG_PTR>(wParam));
      return 0;
    case BM_SETSTYLE: {
      const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      SetWindowLongW(hwnd, GWL_STYLE, (style & ~0xFFFF) | static_cast<LONG>(LOWORD(wParam)));
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    default:
      return control_default(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
