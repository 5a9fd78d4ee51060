// Test seams of the window manager's screen: what a user would see on the headless display.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce_testing {

struct window_state {
  HWND hwnd = nullptr;
  std::u16string title;
  std::u16string class_name;
  RECT rect{};  // screen coordinates
  bool visible = false;
  bool enabled = false;
  DWORD style = 0;
};

// This process's top-level windows, the topmost first.
std::vector<HWND> top_level_windows();
// False when hwnd is not a window of this process.
bool describe_window(HWND hwnd, window_state* out);

HWND active_window();
// The top bar shows the active window's title, and its OK button when the shell asked for one.
std::u16string top_bar_title();
bool top_bar_shows_ok();
// Taps the OK button (WM_COMMAND IDOK posted to the active window); false when none is shown.
bool press_ok_button();

// The name of the display in use ("headless").
std::string display_name();

}  // namespace ce_testing
