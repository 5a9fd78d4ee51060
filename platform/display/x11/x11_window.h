// The one X window that shows the device screen: its creation and its properties.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace ce::display::x11 {

struct window_atoms {
  Atom wm_protocols = None;
  Atom wm_delete_window = None;
  Atom net_wm_name = None;
  Atom net_active_window = None;
  Atom utf8_string = None;
};

window_atoms intern_atoms(Display* dpy);

// A fixed-size window of width x height X pixels, named after the executable (WM_CLASS), asking the
// window manager to tell it about a close instead of killing the connection. Not yet mapped.
Window create_screen_window(Display* dpy, const window_atoms& atoms, int width, int height);

// _NET_WM_NAME in UTF-8 and WM_NAME in Latin-1 (characters beyond it become '?').
void set_window_title(Display* dpy, Window win, const window_atoms& atoms, const std::string& utf8);

// Raises the window and asks the window manager to activate it; takes the focus when it is viewable.
void raise_and_activate(Display* dpy, Window win, const window_atoms& atoms);

}  // namespace ce::display::x11
