#include "control_painting.h"

#include <ce_internal/font_metrics.h>

namespace ce::controls {

HGDIOBJ select_window_font(HWND hwnd, HDC dc) {
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return font ? SelectObject(dc, font) : nullptr;
}

HFONT bar_font() { return ce::display::font_handle({u"MS Shell Dlg", 9, 700, false}); }

void draw_centred(HDC dc, std::u16string_view text, RECT r, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void fill_with(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

}  // namespace ce::controls
