// What other platform modules need of the window manager beyond the public calls.
#pragma once

#include <windows.h>

namespace ce::internal {

// WM_SETFONT keeps the font with the window, WM_GETFONT answers it (for the built-in classes).
LRESULT font_message(HWND hwnd, UINT msg, WPARAM wParam);

// Local windows only: never asks other processes.
HWND find_local_top_level_window(LPCWSTR title);
bool is_local_window(HWND hwnd);

// The device screen: its size, the top bar and the menu bar (each a band of the screen), and the visible
// desktop between them, in screen pixels.
struct screen_layout {
  int width;
  int height;
  int dpi;
  RECT top_bar;
  RECT menu_bar;
  RECT visible_desktop;
};
screen_layout current_screen();

}  // namespace ce::internal
