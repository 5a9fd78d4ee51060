/*
 * Keeps the set of windows that have an OK button, shared between threads under one lock, and
 * turns a press into an IDOK command posted to the active window. The lock is already released
 * when the message is posted.
 */
#include <ce_internal/window_manager.h>

#include <mutex>
#include <set>

namespace ce::internal {
namespace {

std::mutex& ok_lock() {
  static std::mutex lock;
  return lock;
}

std::set<HWND>& windows_with_ok() {
  static std::set<HWND> windows;
  return windows;
}

}  // namespace

void set_ok_button(HWND hwnd, bool shown) {
  std::lock_guard<std::mutex> guard(ok_lock());
  if (shown)
    windows_with_ok().insert(hwnd);
  else
    windows_with_ok().erase(hwnd);
}

bool has_ok_button(HWND hwnd) {
  std::lock_guard<std::mutex> guard(ok_lock());
  return windows_with_ok().count(hwnd) != 0;
}

bool press_ok_button() {
  HWND active = GetActiveWindow();
  if (!active || !has_ok_button(active)) return false;
  // A tap arrives through the queue like any other input.
  return PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != FALSE;
}

}  // namespace ce::internal
