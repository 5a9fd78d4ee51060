#include "visible_region.h"

#include <algorithm>

namespace ce::window {
namespace {

POINT client_origin_on_screen_locked(const window& w) {
  POINT origin{0, 0};
  if (w.is_child())
    if (auto parent = find_window_locked(w.parent)) origin = client_origin_on_screen_locked(*parent);
  const RECT in = frame_insets(w.style, w.ex_style, w.is_child());
  return POINT{origin.x + w.rect.left + in.left, origin.y + w.rect.top + in.top};
}

bool shown(const window& w) { return (w.style & WS_VISIBLE) && !w.destroying; }

// The siblings of w above it, topmost first.
std::vector<HWND> siblings_above_locked(const window& w) {
  std::vector<HWND> order;
  if (w.is_child()) {
    if (auto parent = find_window_locked(w.parent)) order = parent->children;
  } else {
    order = top_level_windows_locked();
  }
  auto at = std::find(order.begin(), order.end(), w.handle);
  return std::vector<HWND>(order.begin(), at);
}

void subtract_shown_locked(pixel_region& region, const std::vector<HWND>& windows) {
  for (HWND h : windows)
    if (auto other = find_window_locked(h); other && shown(*other))
      region.subtract(window_rect_on_screen_locked(*other));
}

}  // namespace

RECT client_rect_on_screen_locked(const window& w) {
  const POINT origin = client_origin_on_screen_locked(w);
  const RECT in = frame_insets(w.style, w.ex_style, w.is_child());
  const LONG width = std::max<LONG>(w.rect.right - w.rect.left - in.left - in.right, 0);
  const LONG height = std::max<LONG>(w.rect.bottom - w.rect.top - in.top - in.bottom, 0);
  return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

RECT window_rect_on_screen_locked(const window& w) {
  const POINT origin = client_origin_on_screen_locked(w);
  const RECT in = frame_insets(w.style, w.ex_style, w.is_child());
  const LONG left = origin.x - in.left;
  const LONG top = origin.y - in.top;
  return RECT{left, top, left + (w.rect.right - w.rect.left), top + (w.rect.bottom - w.rect.top)};
}

pixel_region visible_region_locked(const window& w, bool client_only) {
  pixel_region region(client_only ? client_rect_on_screen_locked(w) : window_rect_on_screen_locked(w));
  if (client_only) subtract_shown_locked(region, w.children);
  window_ptr parent;  // keeps the level alive while it is looked at
  for (const window* level = &w; level; level = parent.get()) {
    if (!shown(*level)) return pixel_region();
    if (level != &w) region.intersect(client_rect_on_screen_locked(*level));
    subtract_shown_locked(region, siblings_above_locked(*level));
    parent = level->is_child() ? find_window_locked(level->parent) : nullptr;
    if (level->is_child() && !parent) return pixel_region();
  }
  const auto screen = ce::internal::current_screen();
  region.intersect(RECT{0, 0, screen.width, screen.height});
  return region;
}

}  // namespace ce::window
