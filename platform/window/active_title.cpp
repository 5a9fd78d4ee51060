#include "active_title.h"

#include "window_state.h"

#include <ce_internal/display.h>
#include <ce_internal/top_bar.h>

namespace ce::window {

void active_title_may_have_changed(HWND hwnd) {
  const HWND active = GetActiveWindow();
  if (active != hwnd) return;
  std::u16string title;
  if (active) with_window(active, [&](window& w) { title = w.text; });
  ce::display::current_display().set_title(title);
  ce::internal::refresh_top_bar();
}

}  // namespace ce::window
