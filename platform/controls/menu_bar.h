// The soft-key menu bar window (MENUBAR_CLASSW).
#pragma once

#include <windows.h>

namespace ce::controls {

// Presses soft key wParam (0 the left one) as a tap would; TRUE when the bar has that key.
inline constexpr UINT menu_bar_press_key = WM_USER + 1;

LRESULT CALLBACK menu_bar_procedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace ce::controls
