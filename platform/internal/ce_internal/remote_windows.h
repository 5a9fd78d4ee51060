// Windows of other processes: the window manager calls these for handles it does not own.
#pragma once

#include <windows.h>

namespace ce::internal {

// Finds a top-level window of another process of this user by its title (exact, case-sensitive); null if none.
HWND remote_find_window(LPCWSTR title);
// Sends a message to another process's window and waits for its result. WM_COPYDATA's data is copied across;
// other messages carry wParam and lParam as plain values. Returns FALSE in *ok when the window is gone.
LRESULT remote_send_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* ok);
BOOL remote_post_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL remote_set_foreground_window(HWND hwnd);
BOOL remote_is_window(HWND hwnd);

// Called by the window manager on the thread that creates this process's first top-level window:
// from then on that thread answers the other processes' requests inside its message wait.
void publish_windows_of_current_thread();

}  // namespace ce::internal
