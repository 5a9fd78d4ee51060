#include <ce_internal/display.h>

#include "window_state.h"

#include <ce_internal/top_bar.h>
#include <ce_testing/display.h>

namespace ce_testing {
namespace {

// The seam reads the records themselves: a test thread never waits on a busy interface thread.
std::u16string title_of(HWND hwnd) {
  std::u16string title;
  ce::window::with_window(hwnd, [&](ce::window::window& w) { title = w.text; });
  return title;
}

}  // namespace

std::vector<HWND> top_level_windows() { return ce::window::top_level_windows(); }

bool describe_window(HWND hwnd, window_state* out) {
  if (!out) return false;
  const bool found = ce::window::with_window(hwnd, [&](ce::window::window& w) {
    out->hwnd = hwnd;
    out->title = w.text;
    out->class_name = w.cls->name;
    out->style = w.style;
    out->enabled = !(w.style & WS_DISABLED);
  });
  if (!found) return false;
  GetWindowRect(hwnd, &out->rect);
  out->visible = ce::window::really_visible(hwnd);
  return true;
}

HWND active_window() { return GetActiveWindow(); }

std::u16string top_bar_title() {
  HWND active = GetActiveWindow();
  return active ? title_of(active) : std::u16string();
}

bool top_bar_shows_ok() { return ce::internal::active_window_has_ok_button(); }

bool press_ok_button() { return ce::internal::press_ok_button(); }

std::string display_name() { return ce::display::current_display().name(); }

}  // namespace ce_testing
