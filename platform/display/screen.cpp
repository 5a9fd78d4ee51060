/*
 * Works out the screen layout from CEPLAT_SCREEN and CEPLAT_DPI, read again at each call. The top
 * bar, visible desktop and menu bar are stacked so that together they cover the full height
 * without overlapping.
 */
#include <ce_internal/window_manager.h>

#include <cstdio>
#include <cstdlib>

namespace ce::internal {
namespace {

constexpr int default_width = 240;
constexpr int default_height = 320;
constexpr int default_dpi = 96;
constexpr int bar_height_at_96_dpi = 26;

// "WxH" with both sides between 1 and 16384; anything else leaves the defaults.
void read_size(int* width, int* height) {
  const char* text = std::getenv("CEPLAT_SCREEN");
  int w = 0, h = 0;
  char extra = 0;
  if (text && std::sscanf(text, "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
    *width = w;
    *height = h;
  }
}

int read_dpi() {
  const char* text = std::getenv("CEPLAT_DPI");
  int dpi = 0;
  char extra = 0;
  if (text && std::sscanf(text, "%d%c", &dpi, &extra) == 1 && dpi >= 24 && dpi <= 960) return dpi;
  return default_dpi;
}

}  // namespace

screen_layout current_screen() {
  screen_layout s{};
  s.width = default_width;
  s.height = default_height;
  read_size(&s.width, &s.height);
  s.dpi = read_dpi();
  // Adding half the divisor rounds to the nearest pixel: at 128 dpi, (26 * 128 + 48) / 96 gives
  // 35.
  const int bar = (bar_height_at_96_dpi * s.dpi + default_dpi / 2) / default_dpi;
  const int top_bar_bottom = bar < s.height ? bar : s.height;
  // On a low screen the top bar wins: height 40 with 26-pixel bars leaves an empty desktop and a
  // menu bar from 26 to 40.
  const int menu_bar_top = s.height - bar > top_bar_bottom ? s.height - bar : top_bar_bottom;
  s.top_bar = RECT{0, 0, s.width, top_bar_bottom};
  s.menu_bar = RECT{0, menu_bar_top, s.width, s.height};
  s.visible_desktop = RECT{0, top_bar_bottom, s.width, menu_bar_top};
  return s;
}

}  // namespace ce::internal
