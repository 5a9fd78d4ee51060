#include "x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace ce::display::x11 {
namespace {

// The executable's own name, which desktops use to group and label its windows.
std::string executable_name() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "ceplat";
  path[n] = 0;
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void set_fixed_size(Display* dpy, Window win, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  hints->flags = PSize | PMinSize | PMaxSize;
  hints->width = hints->min_width = hints->max_width = width;
  hints->height = hints->min_height = hints->max_height = height;
  XSetWMNormalHints(dpy, win, hints);
  XFree(hints);
}

void set_class(Display* dpy, Window win) {
  std::string name = executable_name();
  XClassHint* hint = XAllocClassHint();
  if (!hint) return;
  hint->res_name = name.data();
  hint->res_class = name.data();
  XSetClassHint(dpy, win, hint);
  XFree(hint);
}

// Latin-1 bytes of UTF-8 text, '?' for what Latin-1 cannot say.
std::string latin1_of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length == 2 && i + 1 < utf8.size() && lead <= 0xC3)
      out += static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
    else
      out += '?';
    i += length;
  }
  return out;
}

}  // namespace

window_atoms intern_atoms(Display* dpy) {
  window_atoms a;
  a.wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  a.wm_delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  a.net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  a.net_active_window = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
  a.utf8_string = XInternAtom(dpy, "UTF8_STRING", False);
  return a;
}

Window create_screen_window(Display* dpy, const window_atoms& atoms, int width, int height) {
  const int screen = DefaultScreen(dpy);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(dpy, screen);
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                          KeyReleaseMask | StructureNotifyMask;
  const Window win = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixel | CWEventMask, &attributes);
  set_fixed_size(dpy, win, width, height);
  set_class(dpy, win);
  Atom protocols[] = {atoms.wm_delete_window};
  XSetWMProtocols(dpy, win, protocols, 1);
  return win;
}

void set_window_title(Display* dpy, Window win, const window_atoms& atoms, const std::string& utf8) {
  XChangeProperty(dpy, win, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  const std::string latin1 = latin1_of(utf8);
  XChangeProperty(dpy, win, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
}

void raise_and_activate(Display* dpy, Window win, const window_atoms& atoms) {
  XRaiseWindow(dpy, win);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = win;
  request.xclient.message_type = atoms.net_active_window;
  request.xclient.format = 32;
  request.xclient.data.l[0] = 2;  // the request comes from a pager-like source: the user's own choice
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XWindowAttributes state{};
  if (XGetWindowAttributes(dpy, win, &state) && state.map_state == IsViewable)
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
}

}  // namespace ce::display::x11
