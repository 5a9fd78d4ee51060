// Which window is under a point.
#include "window_state.h"

namespace ce::window {
namespace {

// Lock held. The deepest visible window in w's subtree under p (in w's parent's client coordinates);
// a disabled child lets the point through to its parent.
HWND deepest_at_locked(const window_ptr& w, POINT p) {
  if (!w || w->destroying || !(w->style & WS_VISIBLE) || !PtInRect(&w->rect, p)) return nullptr;
  const RECT in = frame_insets(w->style, w->ex_style, w->is_child());
  const POINT client{p.x - w->rect.left - in.left, p.y - w->rect.top - in.top};
  const RECT client_area{0, 0, (w->rect.right - w->rect.left) - in.left - in.right,
                         (w->rect.bottom - w->rect.top) - in.top - in.bottom};
  if (PtInRect(&client_area, client)) {
    for (HWND child : w->children) {
      auto c = find_window_locked(child);
      if (!c || (c->style & WS_DISABLED)) continue;
      if (HWND hit = deepest_at_locked(c, client)) return hit;
    }
  }
  return w->handle;
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

HWND WINAPI WindowFromPoint(POINT Point) {
  std::lock_guard<std::mutex> guard(wm_lock());
  for (HWND top : top_level_windows_locked())
    if (HWND hit = deepest_at_locked(find_window_locked(top), Point)) return hit;
  return nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  RECT client{};
  if (!GetClientRect(hWndParent, &client) || !PtInRect(&client, Point)) return nullptr;
  std::lock_guard<std::mutex> guard(wm_lock());
  auto parent = find_window_locked(hWndParent);
  if (!parent) return nullptr;
  for (HWND child : parent->children) {
    auto c = find_window_locked(child);
    if (c && !c->destroying && PtInRect(&c->rect, Point)) return child;
  }
  return hWndParent;
}
