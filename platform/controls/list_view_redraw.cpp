// While its redraw is off the list keeps what it would have invalidated; when redraw comes back on it
// repaints only that (and what was already due), not the whole window.
#include "list_view_control.h"

#include <utility>

namespace ce::controls {
namespace {

// Past this many areas, holding them one by one costs more than repainting the whole list.
constexpr size_t max_held_areas = 64;

void hold(held_invalidation& held, const RECT* area) {
  if (held.all) return;
  if (!area || held.areas.size() >= max_held_areas) {
    held.all = true;
    held.areas.clear();
    return;
  }
  held.areas.push_back(*area);
}

}  // namespace

void invalidate_area(HWND hwnd, const RECT* area) {
  list_view* list = list_of(hwnd);
  if (list && list->held.redraw_off) {
    hold(list->held, area);
    return;
  }
  InvalidateRect(hwnd, area, TRUE);
}

LRESULT set_list_redraw(HWND hwnd, list_view& list, bool on) {
  if (!on) {
    list.held.redraw_off = true;
    return DefWindowProcW(hwnd, WM_SETREDRAW, FALSE, 0);
  }
  RECT due{};
  const bool was_due = GetUpdateRect(hwnd, &due, FALSE) != FALSE;
  const held_invalidation held = std::exchange(list.held, held_invalidation{});
  // The window manager turns redraw on and repaints the whole window: right unless the list knows better.
  DefWindowProcW(hwnd, WM_SETREDRAW, TRUE, 0);
  if (!held.redraw_off || held.all) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  ValidateRect(hwnd, &client);
  if (was_due) InvalidateRect(hwnd, &due, TRUE);
  for (const RECT& area : held.areas) InvalidateRect(hwnd, &area, TRUE);
  return 0;
}

}  // namespace ce::controls
