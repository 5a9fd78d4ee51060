#include "control_defaults.h"
#include "static_layout.h"

#include <ce_internal/window_description.h>

#include <string>

namespace ce::controls {
namespace {

// The parent chooses the colours (WM_CTLCOLORSTATIC); 0 leaves the defaults.
void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  if (const HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  EndPaint(hwnd, &ps);
}

void describe(HWND hwnd, std::string* out, LPARAM depth) {
  RECT text = static_text_rect(hwnd);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&text), 2);
  const static_align align = align_of(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)));
  *out += std::string(static_cast<size_t>(depth < 0 ? 0 : depth) * 2, ' ') + "static align=" + align_name(align) +
          " text_rect=" + ce::internal::rect_text(text) + "\n";
}

}  // namespace

LRESULT CALLBACK static_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONUP:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case CEM_DESCRIBE_STATE:
      describe(hwnd, reinterpret_cast<std::string*>(wParam), lParam);
      return 0;
    default:
      return control_default(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
