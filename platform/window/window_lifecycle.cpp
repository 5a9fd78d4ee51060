#include <ce_internal/display.h>
#include "thread_queue.h"
#include "window_state.h"

#include <ce_internal/remote_windows.h>
#include <ce_internal/window_manager.h>

#include <atomic>

namespace ce::window {
namespace {

// CW_USEDEFAULT: a top-level window takes the visible desktop, a child its parent's corner.
RECT initial_rect(bool child, int x, int y, int width, int height) {
  const RECT desk = ce::internal::current_screen().visible_desktop;
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : desk.left;
    y = child ? 0 : desk.top;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : desk.right - desk.left;
    height = child ? 0 : desk.bottom - desk.top;
  }
  return RECT{x, y, x + width, y + height};
}

// Other processes reach this process's windows, and the display shows them, through the thread of its
// first top-level window.
void publish_once() {
  static std::atomic<bool> published{false};
  if (published.exchange(true)) return;
  ce::internal::publish_windows_of_current_thread();
  ce::display::current_display().start();
}

window_ptr new_record(const std::shared_ptr<window_class>& cls, DWORD ex_style, DWORD style, const RECT& rect,
                      HWND parent, HMENU menu, HINSTANCE instance) {
  auto w = std::make_shared<window>();
  w->thread_id = GetCurrentThreadId();
  w->cls = cls;
  w->proc = cls->info.lpfnWndProc;
  w->parent = parent;
  w->style = style & ~WS_VISIBLE;  // shown once created, as on the device
  w->ex_style = ex_style;
  w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
  w->instance = instance;
  w->rect = rect;
  w->extra.resize(static_cast<size_t>(cls->info.cbWndExtra));
  return w;
}

// Gone without a word: creation was refused before the window ever lived.
void discard(HWND hwnd) {
  DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    remove_window_locked(hwnd);
  }
  drop_messages_for(hwnd, thread);
  forget_window_state(hwnd);
}

std::vector<HWND> owned_by(HWND owner) {
  std::vector<HWND> owned;
  std::lock_guard<std::mutex> guard(wm_lock());
  for (HWND h : top_level_windows_locked()) {
    auto w = find_window_locked(h);
    if (w && w->parent == owner && !w->destroying) owned.push_back(h);
  }
  return owned;
}

// WM_DESTROY goes to the window first and then down through its children.
void send_destroy(HWND hwnd) {
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    auto w = find_window_locked(hwnd);
    if (!w) return;
    w->destroying = true;
    w->style &= ~WS_VISIBLE;
  }
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : children_of(hwnd)) send_destroy(child);
}

// WM_NCDESTROY comes last, children before their parent; then the handle is dead.
void finish_destroy(HWND hwnd) {
  for (HWND child : children_of(hwnd)) finish_destroy(child);
  auto w = find_window(hwnd);
  if (!w) return;
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    remove_window_locked(hwnd);
  }
  drop_messages_for(hwnd, w->thread_id);
  forget_window_state(hwnd);
}

thread_local std::function<void(window&)> next_window_setup;

}  // namespace

void set_up_next_window(std::function<void(window&)> setup) { next_window_setup = std::move(setup); }

}  // namespace ce::window

using namespace ce::window;

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  auto cls = find_class(lpClassName);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = (dwStyle & WS_CHILD) != 0;
  if (child && !hWndParent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (hWndParent && !find_window_or_fail(hWndParent)) return nullptr;
  const RECT rect = initial_rect(child, X, Y, nWidth, nHeight);
  current_queue();  // the creating thread owns the window and receives its messages
  auto record = new_record(cls, dwExStyle, dwStyle, rect, hWndParent, hMenu, hInstance);
  if (next_window_setup) {
    auto setup = std::move(next_window_setup);
    next_window_setup = nullptr;
    setup(*record);
  }
  HWND hwnd;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    hwnd = add_window_locked(record)->handle;
  }
  CREATESTRUCTW cs{lpParam,    hInstance,         hMenu,      hWndParent, static_cast<int>(rect.bottom - rect.top),
                   static_cast<int>(rect.right - rect.left), rect.top, rect.left, static_cast<LONG>(dwStyle),
                   lpWindowName, lpClassName,       dwExStyle};
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    discard(hwnd);
    return nullptr;
  }
  if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // its procedure destroyed it during creation
  WINDOWPOS pos{hwnd, nullptr, cs.x, cs.y, cs.cx, cs.cy, SWP_NOZORDER | SWP_NOACTIVATE};
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (!child) publish_once();
  if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  auto w = find_window_or_fail(hWnd);
  if (!w) return FALSE;
  if (w->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    if (w->destroying) return TRUE;  // already on its way (a call from its own WM_DESTROY)
  }
  for (HWND owned : owned_by(hWnd)) DestroyWindow(owned);
  const covered_area covered = covered_by(hWnd);
  move_activation_away_from(hWnd);
  send_destroy(hWnd);
  finish_destroy(hWnd);
  expose_uncovered(covered);
  return TRUE;
}
