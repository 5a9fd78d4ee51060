// The window manager's records: classes and windows of this process, guarded by one lock.
// Window procedures are always called with the lock released; a record may die while its procedure runs,
// so callers hold it by shared_ptr and look it up again after every call out.
#pragma once

#include <ce_internal/case_fold.h>
#include <ce_internal/window_manager.h>
#include <windows.h>

#include <ce_internal/pixel_region.h>

#include <memory>
#include <mutex>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ce::window {

using ce::internal::pixel_region;

struct window_class {
  std::u16string name;
  ATOM atom = 0;
  WNDCLASSW info{};  // lpszClassName points into name
  int live_windows = 0;
};

struct window {
  HWND handle = nullptr;
  DWORD thread_id = 0;
  std::shared_ptr<window_class> cls;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // the parent of a child window, the owner of a top-level one
  std::vector<HWND> children;  // z-order, the topmost first
  DWORD style = 0;
  DWORD ex_style = 0;
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  std::u16string text;
  RECT rect{};  // in the parent's client coordinates; screen coordinates for a top-level window
  std::vector<BYTE> extra;
  HFONT font = nullptr;
  // Painting: the client pixels to paint again, whether their background is to be erased first and the
  // frame drawn; while redraw is off (WM_SETREDRAW FALSE) invalidation of the window and its children is
  // dropped.
  pixel_region update;
  bool erase = false;
  bool frame_due = false;
  bool redraw_off = false;
  bool destroying = false;
  // Dialogs only: the base units their template's dialog units are measured in (zero for other
  // windows), the control that had the focus when the dialog was last deactivated, the default button.
  SIZE dialog_units{0, 0};
  HWND dialog_focus = nullptr;
  WORD default_id = IDOK;
  bool is_child() const { return (style & WS_CHILD) != 0; }
};

using window_ptr = std::shared_ptr<window>;

std::mutex& wm_lock();

// All of these take the lock themselves unless named _locked.
window_ptr find_window(HWND hwnd);
window_ptr find_window_locked(HWND hwnd);
// A window of this process that the calling thread may act on; sets ERROR_INVALID_WINDOW_HANDLE if none.
window_ptr find_window_or_fail(HWND hwnd);

// Runs fn on the window's record with the lock held; false (ERROR_INVALID_WINDOW_HANDLE) when there is none.
template <typename Fn>
bool with_window(HWND hwnd, Fn&& fn) {
  std::lock_guard<std::mutex> guard(wm_lock());
  window_ptr w = find_window_locked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  fn(*w);
  return true;
}

// Top-level windows of this process, the topmost first.
std::vector<HWND> top_level_windows();
std::vector<HWND> top_level_windows_locked();
std::vector<HWND> children_of(HWND hwnd);

window_ptr add_window_locked(window_ptr w);  // gives it a handle and links it in
void remove_window_locked(HWND hwnd);
void bring_to_top_locked(const window_ptr& w);

// The client-area insets of a window's frame.
RECT frame_insets(DWORD style, DWORD ex_style, bool child);

// Calls the window's current procedure on the calling thread (0 when the window is gone).
LRESULT call_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The top-level window that contains hwnd (hwnd itself for a top-level window).
HWND top_level_of(HWND hwnd);
// Whether hwnd and all its ancestors are visible.
bool really_visible(HWND hwnd);

using ce::internal::fold_case;  // class and message names compare without regard to case

// The next window that the calling thread creates gets this set-up before its first message.
void set_up_next_window(std::function<void(window&)> setup);

// Class lookup: by name or by an atom written as MAKEINTATOM. Registers the built-in classes on first use.
std::shared_ptr<window_class> find_class(LPCWSTR name_or_atom);
bool is_atom(LPCWSTR name_or_atom);

using ce::internal::font_message;

void dialog_units_to_pixels(RECT& r, SIZE units);

// Activation and focus bookkeeping shared by show, destroy and the dialog manager.
void activate(HWND hwnd, WORD state);
void move_activation_away_from(HWND hwnd);
void forget_window_state(HWND hwnd);  // focus, activation and top-bar state of a window that goes

// A WM_PAINT for an invalid, visible window of the calling thread that the filter lets through. When no
// window of the thread needs painting any more, what was painted is shown first.
bool next_paint_message(HWND filter_hwnd, UINT filter_min, UINT filter_max, MSG* out);
// What a window covers of the screen, frame included, taken before it is hidden, destroyed or moved.
struct covered_area {
  RECT rect;
  bool seen;  // the window and all its ancestors were visible
};
covered_area covered_by(HWND hwnd);
// The window no longer covers the area: when it was seen, the desktop and every window there paint
// those pixels again.
void expose_uncovered(const covered_area& area);
// The window and everything in it, frame included, is to be painted again.
void invalidate_tree(HWND hwnd);
// The background brush of the window's class (null for none).
HBRUSH class_background(HWND hwnd);
// Fills the client area with the brush (WM_ERASEBKGND's default); 0 when there is no brush.
LRESULT erase_background(HWND hwnd, HDC hdc, HBRUSH brush);
// WM_SETREDRAW: off drops invalidation of the window and its children; on again paints them all once.
void set_redraw(HWND hwnd, bool on);

// The owner thread's queue loses everything queued for a window that goes.
void drop_messages_for(HWND hwnd, DWORD thread_id);
// A thread that ends takes its windows with it (no messages: the thread can no longer handle them).
void forget_windows_of_thread(DWORD thread_id);

}  // namespace ce::window
