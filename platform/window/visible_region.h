// Where a window is seen on the screen. Every pixel of the screen belongs to the topmost visible window
// there: a window's paint is clipped to what its siblings above it, its ancestors' siblings above them
// and (in its client area) its own children leave of it.
#pragma once

#include "window_state.h"

namespace ce::window {

// Lock held. Screen pixels.
RECT window_rect_on_screen_locked(const window& w);
RECT client_rect_on_screen_locked(const window& w);
// Empty when the window or one of its ancestors is hidden or going.
pixel_region visible_region_locked(const window& w, bool client_only);

}  // namespace ce::window
