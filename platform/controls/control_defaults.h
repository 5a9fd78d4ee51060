// What the built-in controls share.
#pragma once

#include <windows.h>

namespace ce::controls {

// Sends WM_COMMAND with the control's id and the notification code to its parent.
void notify_parent(HWND hwnd, WORD code);
// What every built-in control does with what it does not handle itself: it keeps the font it is given
// and repaints when its font or text changes; the rest is the default.
LRESULT control_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK static_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK button_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK plain_control_procedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace ce::controls
