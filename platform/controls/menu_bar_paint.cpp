#include "menu_bar_paint.h"

#include "control_painting.h"

namespace ce::controls {
namespace {

// A keyboard seen from above: an outline with two rows of keys and a space bar, centred in the button.
void draw_keyboard_glyph(HDC dc, const RECT& button) {
  const int width = 18, height = 12;
  const int left = (button.left + button.right - width) / 2;
  const int top = (button.top + button.bottom - height) / 2;
  const RECT outline{left, top, left + width, top + height};
  FrameRect(dc, &outline, GetSysColorBrush(COLOR_MENUTEXT));
  for (int row = 0; row < 2; ++row)
    for (int key = 0; key < 5; ++key) {
      const int x = left + 2 + key * 3, y = top + 2 + row * 3;
      fill_with(dc, RECT{x, y, x + 2, y + 2}, COLOR_MENUTEXT);
    }
  fill_with(dc, RECT{left + 5, top + 8, left + width - 5, top + 10}, COLOR_MENUTEXT);
}

}  // namespace

void paint_menu_bar(HWND hwnd, const menu_bar_model& bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  fill_with(dc, client, COLOR_MENU);
  const HGDIOBJ old_font = SelectObject(dc, bar_font());
  for (size_t i = 0; i < bar.keys.size(); ++i) {
    const soft_key& key = bar.keys[i];
    if (bar.pressed == static_cast<int>(i)) fill_with(dc, key.rect, COLOR_HIGHLIGHT);
    draw_centred(dc, key.caption, key.rect, GetSysColor(key.enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
  }
  if (bar.has_sip_button) {
    if (bar.pressed == sip_part) fill_with(dc, bar.sip_rect, COLOR_HIGHLIGHT);
    draw_keyboard_glyph(dc, bar.sip_rect);
  }
  if (old_font) SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

}  // namespace ce::controls
