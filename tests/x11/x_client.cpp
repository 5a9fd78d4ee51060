#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;

// Polls a condition on the X server, which has no event for another client's property or mapping.
template <typename Fn>
bool poll_until(int timeout_ms, Fn&& done) {
  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (clock_type::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

x_client::x_client(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}

x_client::~x_client() {
  if (dpy_) XCloseDisplay(dpy_);
}

Window x_client::wait_for_window(const std::string& wm_class, int timeout_ms) {
  Window found = None;
  poll_until(timeout_ms, [&] {
    for (Window w : stacking_order()) {
      XClassHint hint{};
      if (!XGetClassHint(dpy_, w, &hint)) continue;
      const bool match = hint.res_name && wm_class == hint.res_name;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
      XWindowAttributes a{};
      if (match && XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable) found = w;
    }
    return found != None;
  });
  return found;
}

std::pair<int, int> x_client::size_of(Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy_, w, &a)) return {0, 0};
  return {a.width, a.height};
}

std::string x_client::text_property(Window w, const char* property, std::string* type_name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(dpy_, property, False);
  if (XGetWindowProperty(dpy_, w, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return std::string();
  }
  std::string text(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
  XFree(data);
  if (type_name && type != None) {
    char* type_text = XGetAtomName(dpy_, type);
    *type_name = type_text ? type_text : "";
    if (type_text) XFree(type_text);
  }
  return text;
}

std::string x_client::wait_for_text_property(Window w, const char* property, const std::string& expected,
                                             int timeout_ms) {
  std::string last;
  poll_until(timeout_ms, [&] { return (last = text_property(w, property)) == expected; });
  return last;
}

std::vector<int> x_client::size_hints(Window w) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(dpy_, w, &hints, &supplied) || !(hints.flags & PMinSize) || !(hints.flags & PMaxSize))
    return {};
  return {hints.min_width, hints.min_height, hints.max_width, hints.max_height};
}

std::vector<Window> x_client::stacking_order() {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> order;
  if (XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) {
    order.assign(children, children + count);
    if (children) XFree(children);
  }
  return order;
}

void x_client::send_delete_window(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy_, w, False, NoEventMask, &e);
  XFlush(dpy_);
}

long x_client::pixel(Window w, int x, int y) {
  XImage* image = XGetImage(dpy_, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return -1;
  const long colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return colour;
}

long x_client::wait_for_pixel(Window w, int x, int y, long colour, int timeout_ms) {
  long last = -1;
  poll_until(timeout_ms, [&] { return (last = pixel(w, x, y)) == colour; });
  return last;
}

Window x_client::open_covering_window(int width, int height) {
  const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, 0, 0);
  XMapRaised(dpy_, w);
  XSync(dpy_, False);
  return w;
}
