// Windows for the shell tests: a top-level window and child windows of one plain class that records
// the commands it receives.
#pragma once

#include <windows.h>

#include <vector>

struct test_windows {
  test_windows();
  ~test_windows();
  HWND top = nullptr;
  HWND child = nullptr;
  // WM_COMMAND ids that reached top, in order.
  static std::vector<WORD>& commands();
  // Dispatches whatever is queued for this thread.
  static void pump();
};
