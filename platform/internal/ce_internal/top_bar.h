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

// Which windows asked for the OK button, which sends IDOK.
void set_ok_button(HWND hwnd, bool shown);
bool has_ok_button(HWND hwnd);
// Whether the bar shows the OK button now: the active window asked for it.
bool active_window_has_ok_button();
// Presses the bar's OK button as a user would (WM_COMMAND IDOK to the active window, if it has one).
bool press_ok_button();

}  // namespace ce::internal
