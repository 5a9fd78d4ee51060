// The window manager's input state beyond focus and activation: the capture, the keyboard.
#pragma once

#include <windows.h>

namespace ce::window {

// The character that the key down of vk typed, for TranslateMessage; 0 for a key that types none.
char16_t character_of_key_down(WPARAM vk);
// A window that goes loses the capture and stops receiving the held button's moves.
void forget_input_of(HWND hwnd);

}  // namespace ce::window
