#include "input_panel_keyboard.h"

#include "control_painting.h"

#include <ce_internal/font_metrics.h>

namespace ce::controls {
namespace {

// Each row is as tall as the others; each key a tenth of the width, a row of fewer keys centred.
constexpr const char16_t* key_rows[] = {u"1234567890", u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};
constexpr int row_count = 5;  // the four above and the space bar
constexpr int keys_a_row = 10;

}  // namespace

std::vector<keyboard_key> lay_out_keyboard(int width, int height) {
  std::vector<keyboard_key> keys;
  const int key_width = width / keys_a_row;
  const int key_height = height / row_count;
  int top = (height - key_height * row_count) / 2;
  for (const std::u16string_view row : key_rows) {
    int left = (width - key_width * static_cast<int>(row.size())) / 2;
    for (const char16_t c : row) {
      keys.push_back({std::u16string(1, c), RECT{left, top, left + key_width, top + key_height}});
      left += key_width;
    }
    top += key_height;
  }
  const int space_left = (width - key_width * 6) / 2;
  keys.push_back({u"space", RECT{space_left, top, space_left + key_width * 6, top + key_height}});
  return keys;
}

void paint_keyboard(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  fill_with(dc, client, COLOR_BTNFACE);
  const HGDIOBJ old_font = SelectObject(dc, ce::display::font_handle(ce::display::default_dialog_font()));
  for (const keyboard_key& key : lay_out_keyboard(client.right, client.bottom)) {
    const RECT face{key.rect.left + 1, key.rect.top + 1, key.rect.right - 1, key.rect.bottom - 1};
    fill_with(dc, face, COLOR_WINDOW);
    FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    draw_centred(dc, key.caption, face, GetSysColor(COLOR_WINDOWTEXT));
  }
  if (old_font) SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

}  // namespace ce::controls
