// How many X pixels a device pixel takes.
#pragma once

namespace ce::display::x11 {

// CEPLAT_SCALE (1..16) when set and valid, otherwise the largest factor at which the device screen's
// height fills at most 80 % of the X screen's height, and at least 1.
int chosen_scale(const char* setting, int device_height, int x_screen_height);

}  // namespace ce::display::x11
