#include "static_layout.h"

#include <ce_internal/font_metrics.h>
#include <ce_internal/window_manager.h>

#include <string>

namespace ce::controls {

static_align align_of(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return static_align::center;
    case SS_RIGHT: return static_align::right;
    default: return static_align::left;
  }
}

const char* align_name(static_align align) {
  switch (align) {
    case static_align::center: return "center";
    case static_align::right: return "right";
    default: return "left";
  }
}

RECT static_text_rect(const RECT& client, SIZE text, static_align align) {
  LONG left = client.left;
  if (align == static_align::right) left = client.right - text.cx;
  if (align == static_align::center) left = client.left + (client.right - client.left - text.cx) / 2;
  return RECT{left, client.top, left + text.cx, client.top + text.cy};
}

RECT static_text_rect(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  const SIZE extent = ce::display::text_extent(font, text, ce::internal::current_screen().dpi);
  return static_text_rect(client, extent, align_of(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE))));
}

}  // namespace ce::controls
