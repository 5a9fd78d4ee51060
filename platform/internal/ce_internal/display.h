// The display that shows the windows. Chosen by the setting CEPLAT_DISPLAY; "headless" (the default) keeps
// every window's geometry and state and draws nothing. A drawing backend (X11, say) would watch its
// connection's descriptor in the UI thread's message wait from start() on and repaint on invalidate().
#pragma once

#include <windows.h>

#include <string>

namespace ce::display {

class display_backend {
 public:
  virtual ~display_backend() = default;
  virtual std::string name() const = 0;
  // Called once, on the thread that creates the process's first top-level window.
  virtual void start() = 0;
  // A window asked to be painted.
  virtual void invalidate(HWND hwnd) = 0;
};

display_backend& current_display();

}  // namespace ce::display
