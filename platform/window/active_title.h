// The display names its window after the active top-level window, and the top bar shows its title.
#pragma once

#include <windows.h>

namespace ce::window {

// The active window changed to hwnd (null: none is active), or hwnd's text did: the display and the
// top bar show the active window's title.
void active_title_may_have_changed(HWND hwnd);

}  // namespace ce::window
