// The device screen's pixels: one image the size of the screen that every window is painted into, and
// the damage gathered since it was last shown.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <vector>

namespace ce::display {

// The screen-sized ARGB32 image (created on first use, in the screen's pixels).
cairo_surface_t* frame_surface();
// Painting changed these pixels.
void add_damage(const RECT& r);
// Hands the gathered damage to the display (current_display().present) and forgets it.
void present_damage();
// The whole frame as PNG bytes; empty on failure.
std::vector<unsigned char> frame_png();

}  // namespace ce::display
