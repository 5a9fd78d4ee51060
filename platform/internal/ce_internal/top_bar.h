// The shell's top bar: a window of its own class along the top of the screen that shows the active
// window's title and, when that window asked for one, an OK button.
#pragma once

#include <ce_internal/window_manager.h>
#include <windows.h>

namespace ce::internal {

inline constexpr const char16_t* top_bar_class = u"HHTaskBar";

// Where the OK button lies on the bar, in the bar's client coordinates.
RECT top_bar_ok_button(const screen_layout& screen);

// The bar is shown from now on, once a window is active (the shell's dialog set-up asks for it; plain
// windows of the stand-in live on a screen without one).
void want_top_bar();
// The active window, its title or its OK button changed: the bar, when wanted, shows them again (made
// on the calling thread when it has none yet).
void refresh_top_bar();
// The bar's window; null while none has been made.
HWND top_bar_window();

}  // namespace ce::internal
