// The input panel's face: a small keyboard, keys in rows of a grid that fills the panel.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce::controls {

struct keyboard_key {
  std::u16string caption;
  RECT rect{};  // client pixels
};

// The keys laid out in a panel of that size: the digits, three rows of letters, and the space bar.
std::vector<keyboard_key> lay_out_keyboard(int width, int height);

void paint_keyboard(HWND hwnd);

}  // namespace ce::controls
