// Input as a display sees it, handed to the window manager, which finds the window under the point
// (or the capture), keeps the keyboard state and queues the messages. Screen pixels; UI thread only.
#pragma once

#include <windows.h>

namespace ce::internal {

enum class mouse_action { move, left_down, left_up, wheel };

// wheel_delta: multiples of WHEEL_DELTA, positive away from the user; 0 for other actions.
void mouse_input(mouse_action action, POINT screen, int wheel_delta);
// vk: a VK_ code; character: the UTF-16 unit the key types (0 for none), queued as WM_CHAR on key down.
void key_input(UINT vk, bool down, char16_t character);
// The user asked to close the display's window: WM_CLOSE to the active top-level window.
void close_requested();

}  // namespace ce::internal
