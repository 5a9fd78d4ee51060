// The display that shows the device screen, and what the window manager and the display say to each
// other. The window manager paints every window into one screen-sized frame (ce_internal/frame_buffer.h)
// and hands the display the damaged rectangles when painting ends; the display shows them and turns its
// input into raw input for the window manager (ce_internal/raw_input.h). Every call comes from the UI
// thread: the thread that created the process's first top-level window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce::display {

class display_backend {
 public:
  virtual ~display_backend() = default;
  virtual std::string name() const = 0;
  // Called once, on the UI thread, before the first top-level window is shown. A backend that watches
  // a descriptor registers it in that thread's message wait here (ce_internal/message_wait.h), and also
  // keeps it served while the thread waits in a send to another process.
  virtual void start() = 0;
  // The frame's pixels in these rectangles (screen pixels) changed and are complete.
  virtual void present(const std::vector<RECT>& /*damage*/) {}
  // The active top-level window's title changed (the X window's name, say).
  virtual void set_title(const std::u16string& /*title*/) {}
  // A window was brought to the foreground: a desktop display raises and activates its window.
  virtual void raise() {}
};

display_backend& current_display();

}  // namespace ce::display
