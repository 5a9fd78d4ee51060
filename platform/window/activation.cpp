#include "active_title.h"
#include "input_state.h"
#include "window_state.h"

#include <ce_internal/display.h>
#include <ce_internal/event_log.h>
#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_windows.h>
#include <ce_internal/top_bar.h>
#include <ce_internal/window_manager.h>

namespace ce::window {
namespace {

// One active window and one focus for the process (guarded by wm_lock).
HWND active_window = nullptr;
HWND focus_window = nullptr;

HWND read_locked(const HWND& slot) {
  std::lock_guard<std::mutex> guard(wm_lock());
  return slot;
}

// The window that takes over when the active one goes: the topmost other visible, enabled top-level window
// that may be activated at all (the shell's bars may not).
HWND successor_of(HWND leaving) {
  std::lock_guard<std::mutex> guard(wm_lock());
  for (HWND h : top_level_windows_locked()) {
    auto w = find_window_locked(h);
    if (h != leaving && w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
        !(w->ex_style & WS_EX_NOACTIVATE))
      return h;
  }
  return nullptr;
}

bool is_in(HWND ancestor, HWND hwnd) { return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd)); }

// Tells a window that it has become the active one (for programs watched from outside, in the event log too).
void send_activated(HWND hwnd, WORD state, HWND previous) {
  if (ce::internal::event_log_enabled())
    ce::internal::log_event("activate hwnd=%#llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(previous));
}

}  // namespace

void activate(HWND hwnd, WORD state) {
  HWND previous;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    previous = active_window;
    auto w = find_window_locked(hwnd);
    if (hwnd && !w) return;  // destroyed meanwhile, by one of its own handlers say: it cannot become active
    if (w) bring_to_top_locked(w);
    if (previous == hwnd) return;
    active_window = hwnd;
  }
  if (previous && find_window(previous))
    SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  if (hwnd) send_activated(hwnd, state, previous);
  active_title_may_have_changed(hwnd);
}

void move_activation_away_from(HWND hwnd) {
  if (read_locked(active_window) == hwnd) activate(successor_of(hwnd), WA_ACTIVE);
  if (is_in(hwnd, read_locked(focus_window))) SetFocus(nullptr);
}

void forget_window_state(HWND hwnd) {
  bool was_active;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    if (focus_window == hwnd) focus_window = nullptr;
    was_active = active_window == hwnd;
    if (was_active) active_window = nullptr;
  }
  ce::internal::set_ok_button(hwnd, false);
  forget_input_of(hwnd);
  if (was_active) active_title_may_have_changed(nullptr);
}

}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  auto w = find_window_or_fail(hWnd);
  if (!w) return FALSE;
  const bool show = nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINIMIZED &&
                    nCmdShow != SW_SHOWMINNOACTIVE;
  bool was_visible;
  bool child;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    was_visible = (w->style & WS_VISIBLE) != 0;
    child = w->is_child();
  }
  const covered_area covered = covered_by(hWnd);
  if (show != was_visible) {
    SendMessageW(hWnd, WM_SHOWWINDOW, show, 0);
    std::lock_guard<std::mutex> guard(wm_lock());
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~WS_VISIBLE;
  }
  if (show && (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_MAXIMIZE) && !child) {
    const RECT desk = ce::internal::current_screen().visible_desktop;
    MoveWindow(hWnd, desk.left, desk.top, desk.right - desk.left, desk.bottom - desk.top, TRUE);
  }
  if (show && !was_visible) invalidate_tree(hWnd);
  if (!show) expose_uncovered(covered);
  const bool activates = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
  if (!child && show && activates) activate(hWnd, WA_ACTIVE);
  if (!show) move_activation_away_from(hWnd);
  return was_visible ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) { return really_visible(hWnd) ? TRUE : FALSE; }

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  auto w = find_window_or_fail(hWnd);
  if (!w) return FALSE;
  bool was_disabled;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    was_disabled = (w->style & WS_DISABLED) != 0;
    if (bEnable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  if (was_disabled == !bEnable) return was_disabled;
  if (!bEnable && read_locked(focus_window) == hWnd) SetFocus(nullptr);
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  bool enabled = false;
  with_window(hWnd, [&](window& w) { enabled = !(w.style & WS_DISABLED); });
  return enabled ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND hWnd) {
  if (hWnd && !find_window_or_fail(hWnd)) return nullptr;
  if (hWnd) {
    HWND top = top_level_of(hWnd);
    if (top != read_locked(active_window)) activate(top, WA_ACTIVE);
  }
  HWND previous;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    previous = focus_window;
    if (previous == hWnd) return previous;
    focus_window = hWnd;
  }
  if (previous && find_window(previous)) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WINAPI GetFocus() { return read_locked(focus_window); }

HWND WINAPI GetActiveWindow() { return read_locked(active_window); }

HWND WINAPI SetActiveWindow(HWND hWnd) {
  HWND previous = read_locked(active_window);
  if (hWnd) {
    auto w = find_window_or_fail(hWnd);
    if (!w) return nullptr;
    if (w->is_child() || w->thread_id != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  activate(hWnd, WA_ACTIVE);
  return previous;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  // A handle with its lowest bit set asks the same of the window it names.
  const HWND hwnd = ce::internal::strip_low_bit(hWnd);
  if (find_window(hwnd)) {
    const HWND top = top_level_of(hwnd);
    // A foreground request stands for the user's switch to the window (another program, a second launch,
    // had the screen meanwhile), so even the active window hears that it is activated.
    const bool was_active = read_locked(active_window) == top;
    activate(top, WA_ACTIVE);  // brings it to the top in any case
    if (was_active) send_activated(top, WA_ACTIVE, nullptr);
    ce::display::current_display().raise();  // the device screen comes to the front on a desktop
    return TRUE;
  }
  const DWORD pid = ce::internal::hwnd_pid(hwnd);
  if (hwnd && pid != 0 && pid != GetCurrentProcessId()) return ce::internal::remote_set_foreground_window(hwnd);
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

HWND WINAPI GetForegroundWindow() { return read_locked(active_window); }
