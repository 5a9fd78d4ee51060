// The shell's side of the top bar: which windows asked for an OK button, and the bar's window itself,
// made once it is wanted by a thread with an active window, and made again should it be destroyed.
#include <ce_internal/top_bar.h>
#include <ce_internal/window_manager.h>

#include <mutex>
#include <set>

namespace ce::internal {
namespace {

struct top_bar_state {
  std::mutex lock;
  std::set<HWND> with_ok;
  bool wanted = false;
  HWND window = nullptr;
};

top_bar_state& bar() {
  static top_bar_state state;
  return state;
}

HWND make_bar_window() {
  const RECT r = current_screen().top_bar;
  const HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, top_bar_class, u"", WS_POPUP, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

}  // namespace

RECT top_bar_ok_button(const screen_layout& screen) {
  const LONG height = screen.top_bar.bottom - screen.top_bar.top;
  const LONG width = height * 3 / 2;  // a little wider than tall, at the right end as on the device
  return RECT{screen.width - width, 0, screen.width, height};
}

void want_top_bar() {
  {
    std::lock_guard<std::mutex> guard(bar().lock);
    bar().wanted = true;
  }
  refresh_top_bar();
}

HWND top_bar_window() {
  std::lock_guard<std::mutex> guard(bar().lock);
  return bar().window;
}

void refresh_top_bar() {
  static thread_local bool making = false;  // the bar's own creation activates nothing, but be sure
  HWND hwnd;
  {
    std::lock_guard<std::mutex> guard(bar().lock);
    if (making || !bar().wanted) return;
    hwnd = bar().window;
  }
  if (!hwnd || !IsWindow(hwnd)) {
    // Nothing to show yet, or any more: the bar comes with the first active window.
    if (!GetActiveWindow()) return;
    making = true;
    hwnd = make_bar_window();
    making = false;
    std::lock_guard<std::mutex> guard(bar().lock);
    bar().window = hwnd;
  }
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void set_ok_button(HWND hwnd, bool shown) {
  {
    std::lock_guard<std::mutex> guard(bar().lock);
    const bool had = bar().with_ok.count(hwnd) != 0;
    if (had == shown) return;
    if (shown)
      bar().with_ok.insert(hwnd);
    else
      bar().with_ok.erase(hwnd);
  }
  if (hwnd && hwnd == GetActiveWindow()) refresh_top_bar();
}

bool has_ok_button(HWND hwnd) {
  std::lock_guard<std::mutex> guard(bar().lock);
  return bar().with_ok.count(hwnd) != 0;
}

bool active_window_has_ok_button() {
  const HWND active = GetActiveWindow();
  return active && has_ok_button(active);
}

bool press_ok_button() {
  HWND active = GetActiveWindow();
  if (!active || !has_ok_button(active)) return false;
  // A tap arrives through the queue like any other input.
  return PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != FALSE;
}

}  // namespace ce::internal
