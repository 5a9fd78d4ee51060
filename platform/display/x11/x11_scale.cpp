#include "x11_scale.h"

#include <cstdio>

namespace ce::display::x11 {
namespace {

constexpr int max_scale = 16;

}  // namespace

int chosen_scale(const char* setting, int device_height, int x_screen_height) {
  int wanted = 0;
  char extra = 0;
  if (setting && std::sscanf(setting, "%d%c", &wanted, &extra) == 1 && wanted >= 1 && wanted <= max_scale)
    return wanted;
  if (device_height <= 0 || x_screen_height <= 0) return 1;
  const int fitting = x_screen_height * 4 / 5 / device_height;
  return fitting < 1 ? 1 : (fitting > max_scale ? max_scale : fitting);
}

}  // namespace ce::display::x11
