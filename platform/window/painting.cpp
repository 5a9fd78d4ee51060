#include "thread_queue.h"
#include "visible_region.h"
#include "window_state.h"

#include <ce_internal/device_context.h>
#include <ce_internal/frame_buffer.h>

#include <set>

namespace ce::window {
namespace {

// Whether the calling thread painted since its damage was last shown: only threads that paint show it.
thread_local bool painted_since_shown = false;

void add_damage_of(const std::vector<RECT>& rects) {
  for (const RECT& r : rects) ce::display::add_damage(r);
  if (!rects.empty()) painted_since_shown = true;
}

RECT client_area_locked(const window& w) {
  const RECT on_screen = client_rect_on_screen_locked(w);
  return RECT{0, 0, on_screen.right - on_screen.left, on_screen.bottom - on_screen.top};
}

bool has_frame(const window& w) {
  const RECT in = frame_insets(w.style, w.ex_style, w.is_child());
  return in.left || in.top || in.right || in.bottom;
}

bool needs_paint(const window& w) { return !w.update.empty() || w.frame_due; }

// Lock held. Invalidation is dropped while the window or one of its ancestors has redraw off.
bool redraw_dropped_locked(const window& w) {
  window_ptr parent;  // keeps the level alive while it is looked at
  for (const window* level = &w; level; level = parent.get()) {
    if (level->redraw_off) return true;
    parent = level->is_child() ? find_window_locked(level->parent) : nullptr;
  }
  return false;
}

// Lock held. rect in client pixels, null for the whole window (its frame too). The threads to wake
// are gathered in *wake.
void invalidate_locked(window& w, const RECT* rect, bool erase, std::set<DWORD>* wake) {
  if (w.destroying || redraw_dropped_locked(w)) return;
  pixel_region added(rect ? *rect : client_area_locked(w));
  added.intersect(client_area_locked(w));
  const bool frame = !rect && has_frame(w);
  if (added.empty() && !frame) return;
  w.update.add(added);
  w.erase = w.erase || erase;
  w.frame_due = w.frame_due || frame;
  wake->insert(w.thread_id);
}

void invalidate_tree_locked(const window_ptr& w, std::set<DWORD>* wake) {
  invalidate_locked(*w, nullptr, true, wake);
  for (HWND child : w->children)
    if (auto c = find_window_locked(child)) invalidate_tree_locked(c, wake);
}

void wake_threads(const std::set<DWORD>& threads) {
  for (DWORD thread : threads)
    if (auto q = queue_of(thread)) q->notify();
}

template <typename Fn>
void invalidate_with(Fn&& fn) {
  std::set<DWORD> wake;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    fn(&wake);
  }
  wake_threads(wake);
}

bool shown(const window& w) { return (w.style & WS_VISIBLE) && !w.destroying; }

// Lock held. The first window of the thread in w's shown subtree that needs painting: a parent before
// its children, the topmost sibling first.
HWND first_to_paint_locked(const window_ptr& w, DWORD thread_id) {
  if (!shown(*w)) return nullptr;
  if (needs_paint(*w) && w->thread_id == thread_id) return w->handle;
  for (HWND child : w->children)
    if (auto c = find_window_locked(child))
      if (HWND found = first_to_paint_locked(c, thread_id)) return found;
  return nullptr;
}

HWND first_to_paint(DWORD thread_id) {
  std::lock_guard<std::mutex> guard(wm_lock());
  for (HWND top : top_level_windows_locked())
    if (auto w = find_window_locked(top))
      if (HWND found = first_to_paint_locked(w, thread_id)) return found;
  return nullptr;
}

// Shows what the thread painted, for a thread none of whose windows waits to be painted.
void present_painted() {
  if (!painted_since_shown) return;
  painted_since_shown = false;
  ce::display::present_damage();
}

// Shows what the thread painted once none of its windows waits to be painted: one present per burst.
void present_when_done(DWORD thread_id) {
  if (painted_since_shown && !first_to_paint(thread_id)) present_painted();
}

// Lock held. Exposed pixels (screen) are given to every shown window there.
void expose_in_locked(const window_ptr& w, const RECT& area, std::set<DWORD>* wake) {
  if (!shown(*w)) return;
  RECT whole = window_rect_on_screen_locked(*w);
  RECT hit{std::max(whole.left, area.left), std::max(whole.top, area.top), std::min(whole.right, area.right),
           std::min(whole.bottom, area.bottom)};
  if (hit.right <= hit.left || hit.bottom <= hit.top) return;
  const RECT client = client_rect_on_screen_locked(*w);
  RECT in_client = hit;
  OffsetRect(&in_client, -client.left, -client.top);
  invalidate_locked(*w, &in_client, true, wake);
  if (has_frame(*w) && !redraw_dropped_locked(*w)) {
    w->frame_due = true;
    wake->insert(w->thread_id);
  }
  for (HWND child : w->children)
    if (auto c = find_window_locked(child)) expose_in_locked(c, area, wake);
}

HDC open_dc_for(HWND hwnd, bool client_only) {
  if (!hwnd) {
    const auto screen = ce::internal::current_screen();
    return ce::gdi::open_frame_dc(POINT{0, 0}, {RECT{0, 0, screen.width, screen.height}});
  }
  std::vector<RECT> clip;
  POINT origin{0, 0};
  const bool found = with_window(hwnd, [&](window& w) {
    const RECT area = client_only ? client_rect_on_screen_locked(w) : window_rect_on_screen_locked(w);
    origin = POINT{area.left, area.top};
    clip = visible_region_locked(w, client_only).rects();
  });
  return found ? ce::gdi::open_frame_dc(origin, clip) : nullptr;
}

}  // namespace

covered_area covered_by(HWND hwnd) {
  RECT rect{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    if (auto w = find_window_locked(hwnd)) rect = window_rect_on_screen_locked(*w);
  }
  return covered_area{rect, really_visible(hwnd)};
}

void invalidate_tree(HWND hwnd) {
  invalidate_with([&](std::set<DWORD>* wake) {
    if (auto w = find_window_locked(hwnd)) invalidate_tree_locked(w, wake);
  });
}

void expose_uncovered(const covered_area& covered) {
  const RECT& area = covered.rect;
  if (!covered.seen || area.right <= area.left || area.bottom <= area.top) return;
  HDC desktop = ce::gdi::open_frame_dc(POINT{0, 0}, {area});
  FillRect(desktop, &area, GetSysColorBrush(COLOR_BACKGROUND));
  add_damage_of(ce::gdi::close_frame_dc(desktop));
  invalidate_with([&](std::set<DWORD>* wake) {
    for (HWND top : top_level_windows_locked())
      if (auto w = find_window_locked(top)) expose_in_locked(w, area, wake);
  });
  present_when_done(GetCurrentThreadId());
}

void set_redraw(HWND hwnd, bool on) {
  with_window(hwnd, [&](window& w) { w.redraw_off = !on; });
  if (on) invalidate_tree(hwnd);
}

bool next_paint_message(HWND filter_hwnd, UINT filter_min, UINT filter_max, MSG* out) {
  const message_filter f{filter_hwnd, filter_min, filter_max};
  if (!f.matches_message(WM_PAINT) || filter_hwnd == reinterpret_cast<HWND>(-1)) return false;
  const DWORD me = GetCurrentThreadId();
  HWND found = nullptr;
  if (filter_hwnd) {
    std::lock_guard<std::mutex> guard(wm_lock());
    auto w = find_window_locked(filter_hwnd);
    if (w && needs_paint(*w) && w->thread_id == me) found = filter_hwnd;
  } else {
    found = first_to_paint(me);
  }
  if (found && filter_hwnd && !really_visible(found)) return false;
  if (!found) {
    // Without a filter the walk above already found nothing left to paint.
    if (filter_hwnd)
      present_when_done(me);
    else
      present_painted();
    return false;
  }
  *out = MSG{};
  out->hwnd = found;
  out->message = WM_PAINT;
  out->time = GetTickCount();
  return true;
}

}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (!hWnd) {
    for (HWND top : top_level_windows()) invalidate_tree(top);
    return TRUE;
  }
  if (!find_window_or_fail(hWnd)) return FALSE;
  invalidate_with([&](std::set<DWORD>* wake) {
    if (auto w = find_window_locked(hWnd)) invalidate_locked(*w, lpRect, bErase != FALSE, wake);
  });
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  return with_window(hWnd, [&](window& w) {
    if (lpRect) {
      w.update.subtract(*lpRect);
    } else {
      w.update.clear();
      w.frame_due = false;
    }
    if (w.update.empty()) w.erase = false;
  });
}

// The update region's bounds in client pixels; FALSE when nothing waits to be painted.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  bool due = false;
  if (!with_window(hWnd, [&](window& w) {
        due = !w.update.empty();
        if (lpRect) *lpRect = due ? w.update.extents() : RECT{0, 0, 0, 0};
      }))
    return FALSE;
  return due ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  bool due = false;
  if (!with_window(hWnd, [&](window& w) { due = needs_paint(w); })) return FALSE;
  if (due && really_visible(hWnd)) {
    SendMessageW(hWnd, WM_PAINT, 0, 0);
    present_when_done(GetCurrentThreadId());
  }
  return TRUE;
}

// The context draws in client pixels, clipped to the update region and to what is seen of the window.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) return nullptr;
  pixel_region update;
  bool erase = false;
  bool frame = false;
  std::vector<RECT> clip;
  POINT origin{0, 0};
  const bool found = with_window(hWnd, [&](window& w) {
    update = w.update;
    erase = w.erase;
    frame = w.frame_due;
    w.update.clear();
    w.erase = false;
    w.frame_due = false;
    const RECT client = client_rect_on_screen_locked(w);
    origin = POINT{client.left, client.top};
    pixel_region seen = update;
    seen.translate(origin.x, origin.y);
    seen.intersect(visible_region_locked(w, true));
    clip = seen.rects();
  });
  if (!found) return nullptr;
  if (frame) SendMessageW(hWnd, WM_NCPAINT, 1, 0);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = ce::gdi::open_frame_dc(origin, clip);
  lpPaint->rcPaint = update.extents();
  lpPaint->fErase = erase ? !SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) : FALSE;
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  add_damage_of(ce::gdi::close_frame_dc(lpPaint->hdc));
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) { return open_dc_for(hWnd, true); }

HDC WINAPI GetWindowDC(HWND hWnd) { return open_dc_for(hWnd, false); }

int WINAPI ReleaseDC(HWND, HDC hDC) {
  if (GetObjectType(hDC) != OBJ_DC) return 0;
  add_damage_of(ce::gdi::close_frame_dc(hDC));
  return 1;
}
