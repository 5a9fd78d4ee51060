#include "control_defaults.h"
#include "control_painting.h"
#include "static_layout.h"

#include <ce_internal/window_description.h>

#include <string>

namespace ce::controls {
namespace {

UINT format_of(DWORD style) {
  UINT format = DT_SINGLELINE;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  switch (align_of(style)) {
    case static_align::center: return format | DT_CENTER;
    case static_align::right: return format | DT_RIGHT;
    default: return format | DT_LEFT;
  }
}

void default_colours(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
}

// The parent chooses the colours (WM_CTLCOLORSTATIC): its brush fills the control and the colours it
// set on the context draw the text; 0 leaves the defaults, window text on the dialog's background.
HBRUSH choose_colours(HWND hwnd, HDC dc) {
  default_colours(dc);
  const HWND parent = GetParent(hwnd);
  const auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                    reinterpret_cast<WPARAM>(dc),
                                                                    reinterpret_cast<LPARAM>(hwnd)))
                            : nullptr;
  if (brush) return brush;
  default_colours(dc);
  return GetSysColorBrush(COLOR_WINDOW);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, choose_colours(hwnd, dc));
  const HGDIOBJ old_font = select_window_font(hwnd, dc);
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
            format_of(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE))));
  if (old_font) SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

void describe(HWND hwnd, std::string* out, LPARAM depth) {
  RECT text = static_text_rect(hwnd);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&text), 2);
  const static_align align = align_of(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)));
  *out += ce::internal::indentation(depth) + "static align=" + align_name(align) +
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
    case WM_ERASEBKGND:
      return 1;  // the painting fills the control with the parent's brush
    case CEM_DESCRIBE_STATE:
      describe(hwnd, reinterpret_cast<std::string*>(wParam), lParam);
      return 0;
    default:
      return control_default(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
