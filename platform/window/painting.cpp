#include <ce_internal/display.h>
#include "thread_queue.h"
#include "window_state.h"

namespace ce::window {
namespace {

// Nothing is drawn yet: every painting call hands out this one placeholder device context.
HDC placeholder_dc() {
  static char dc;
  return reinterpret_cast<HDC>(&dc);
}

// Lock held. The first invalid window of the thread in hwnd's visible subtree.
HWND invalid_in_locked(HWND hwnd, DWORD thread_id) {
  auto w = find_window_locked(hwnd);
  if (!w || w->destroying || !(w->style & WS_VISIBLE)) return nullptr;
  if (w->invalid && w->thread_id == thread_id) return hwnd;
  for (HWND child : w->children)
    if (HWND found = invalid_in_locked(child, thread_id)) return found;
  return nullptr;
}

void set_invalid(HWND hwnd, bool invalid, bool erase) {
  DWORD thread_id;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    auto w = find_window_locked(hwnd);
    if (!w) return;
    w->invalid = invalid;
    w->erase = invalid && (w->erase || erase);
    thread_id = w->thread_id;
  }
  if (!invalid) return;
  ce::display::current_display().invalidate(hwnd);
  if (auto q = queue_of(thread_id)) q->notify();
}

}  // namespace

bool next_paint_message(HWND filter_hwnd, UINT filter_min, UINT filter_max, MSG* out) {
  const message_filter f{filter_hwnd, filter_min, filter_max};
  if (!f.matches_message(WM_PAINT) || filter_hwnd == reinterpret_cast<HWND>(-1)) return false;
  const DWORD me = GetCurrentThreadId();
  HWND found = nullptr;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    if (filter_hwnd) {
      auto w = find_window_locked(filter_hwnd);
      if (w && w->invalid && w->thread_id == me) found = filter_hwnd;
    } else {
      for (HWND top : top_level_windows_locked())
        if ((found = invalid_in_locked(top, me))) break;
    }
  }
  if (!found || !really_visible(found)) return false;
  *out = MSG{};
  out->hwnd = found;
  out->message = WM_PAINT;
  out->time = GetTickCount();
  return true;
}

}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL bErase) {
  if (!hWnd) {
    for (HWND top : top_level_windows()) set_invalid(top, true, bErase);
    return TRUE;
  }
  if (!find_window_or_fail(hWnd)) return FALSE;
  set_invalid(hWnd, true, bErase);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT*) {
  if (!find_window_or_fail(hWnd)) return FALSE;
  set_invalid(hWnd, false, false);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  bool due = false;
  if (!with_window(hWnd, [&](window& w) { due = w.invalid; })) return FALSE;
  if (due && really_visible(hWnd)) SendMessageW(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  bool erase = false;
  if (!lpPaint || !with_window(hWnd, [&](window& w) { erase = w.erase; })) return nullptr;
  set_invalid(hWnd, false, false);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = placeholder_dc();
  GetClientRect(hWnd, &lpPaint->rcPaint);
  lpPaint->fErase = erase ? !SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) : FALSE;
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

HDC WINAPI GetDC(HWND) { return placeholder_dc(); }

int WINAPI ReleaseDC(HWND, HDC hDC) { return hDC == placeholder_dc() ? 1 : 0; }
