#include <ce_internal/device_context.h>

#include "gdi_table.h"

#include <array>
#include <cstdint>

namespace ce::gdi {
namespace {

// The device's default scheme, by colour number: white client areas with black text, a dark top bar
// (active caption) and menu bar with white text, navy highlight with white text, light grey 3-D faces.
constexpr COLORREF system_colours[] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // desktop
    RGB(32, 32, 32),     // active caption: the top bar
    RGB(128, 128, 128),  // inactive caption
    RGB(32, 32, 32),     // menu: the menu bar
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(255, 255, 255),  // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(224, 224, 224),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(255, 255, 255),  // static background
    RGB(0, 0, 0),        // static text
};
constexpr int colour_count = sizeof(system_colours) / sizeof(system_colours[0]);

int colour_number(uintptr_t index) {
  const uintptr_t number = index & ~uintptr_t(SYS_COLOR_INDEX_FLAG);
  return number < uintptr_t(colour_count) ? static_cast<int>(number) : -1;
}

// One stock brush per system colour, made on first use.
HBRUSH system_brush(int number) {
  static const auto brushes = [] {
    std::array<HBRUSH, colour_count> made{};
    for (int i = 0; i < colour_count; ++i) {
      gdi_object object;
      object.stock = true;
      object.brush.colour = system_colours[i];
      made[i] = static_cast<HBRUSH>(add_object(object));
    }
    return made;
  }();
  return brushes[number];
}

}  // namespace

bool brush_colour(HBRUSH brush, COLORREF* colour) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // A class background may name a system colour as its number + 1.
  if (value > 0 && value <= uintptr_t(colour_count) + SYS_COLOR_INDEX_FLAG && colour_number(value - 1) >= 0) {
    *colour = system_colours[colour_number(value - 1)];
    return true;
  }
  gdi_object object;
  if (!find_object(brush, object_kind::brush, &object) || object.brush.hollow) return false;
  *colour = object.brush.colour;
  return true;
}

}  // namespace ce::gdi

DWORD WINAPI GetSysColor(int nIndex) {
  const int n = ce::gdi::colour_number(static_cast<uint32_t>(nIndex));
  return n < 0 ? 0 : ce::gdi::system_colours[n];
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  const int n = ce::gdi::colour_number(static_cast<uint32_t>(nIndex));
  return n < 0 ? nullptr : ce::gdi::system_brush(n);
}
