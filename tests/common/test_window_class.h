// A window class of a test, registered once per process by its name; the name back, or null when the
// registration failed (a name registered earlier by the same test program counts as registered).
#pragma once

#include <windows.h>

inline LPCWSTR test_window_class(LPCWSTR name, WNDPROC procedure) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.lpszClassName = name;
  if (RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return name;
  return nullptr;
}
