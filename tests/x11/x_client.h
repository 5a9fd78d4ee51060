// The tests' own connection to their X server: finds the probe's window and reads what a window
// manager would read of it.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

class x_client {
 public:
  explicit x_client(const std::string& display);
  ~x_client();
  x_client(const x_client&) = delete;
  x_client& operator=(const x_client&) = delete;

  bool connected() const { return dpy_ != nullptr; }
  Display* display() const { return dpy_; }

  // The mapped top-level window whose WM_CLASS instance is name, waiting up to timeout_ms; None if none.
  Window wait_for_window(const std::string& wm_class, int timeout_ms = 30000);
  // Width and height; {0, 0} when the window is gone.
  std::pair<int, int> size_of(Window w);
  // A property of 8-bit text (_NET_WM_NAME, WM_NAME) and its type's name; empty when unset.
  std::string text_property(Window w, const char* property, std::string* type_name = nullptr);
  // Waits until the property holds the text; the last value seen.
  std::string wait_for_text_property(Window w, const char* property, const std::string& expected,
                                     int timeout_ms = 30000);
  // WM_NORMAL_HINTS' minimum and maximum sizes: {min_w, min_h, max_w, max_h}; empty when unset.
  std::vector<int> size_hints(Window w);
  // The root's children, the bottom first (the stacking order).
  std::vector<Window> stacking_order();
  // What a window manager sends when the user closes the window.
  void send_delete_window(Window w);
  // A plain mapped window of ours over the given area.
  Window open_covering_window(int width, int height);
  // The colour of one of a window's pixels as 0xRRGGBB; -1 when it cannot be read.
  long pixel(Window w, int x, int y);
  // Waits until the pixel has the colour; the last colour seen.
  long wait_for_pixel(Window w, int x, int y, long colour, int timeout_ms = 30000);

 private:
  Display* dpy_ = nullptr;
};
