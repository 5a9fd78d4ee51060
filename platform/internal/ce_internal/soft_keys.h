// The device's two soft keys (F1 and F2 on this keyboard) belong to the menu bar of the window that
// has the keyboard: the window manager offers each key going down to the menu bar before the window.
#pragma once

#include <windows.h>

namespace ce::internal {

// vk went down in a window whose top-level window is top_level. True when it is a soft key of the menu
// bar that top_level owns: the bar has pressed it, and the key is used up.
bool press_soft_key(HWND top_level, WPARAM vk);

}  // namespace ce::internal
