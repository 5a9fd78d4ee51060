// The device screen in one X window: presents the frame scaled by a whole factor and turns the window's
// input into the device's raw input. Everything runs on the UI thread, inside its message wait.
#include "x11_keys.h"
#include "x11_scale.h"
#include "x11_window.h"

#include <ce_internal/display_backends.h>
#include <ce_internal/frame_buffer.h>
#include <ce_internal/frame_lock.h>
#include <ce_internal/message_wait.h>
#include <ce_internal/raw_input.h>
#include <ce_internal/utf.h>
#include <ce_internal/window_manager.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ce::display {
namespace {

using namespace ce::display::x11;

// The connection is gone: Xlib calls this instead of ending the process, and every later call on the
// connection returns at once. The display notices it after the call and closes the program's window.
std::atomic<bool> connection_lost{false};

void note_lost_connection(Display*, void*) { connection_lost.store(true); }
int ignore_io_error(Display*) {
  connection_lost.store(true);
  return 0;
}
// A request about a window that has meanwhile gone (say) is no reason to end.
int ignore_protocol_error(Display*, XErrorEvent*) { return 0; }

class x11_display final : public display_backend {
 public:
  explicit x11_display(Display* dpy) : dpy_(dpy), atoms_(intern_atoms(dpy)) {}

  std::string name() const override { return "x11"; }
  void start() override;
  void present(const std::vector<RECT>& damage) override;
  void set_title(const std::u16string& title) override;
  void raise() override;

 private:
  void drain();
  void handle(XEvent& event);
  void on_expose(const XExposeEvent& e);
  void on_button(const XButtonEvent& e, bool press);
  void on_motion(XMotionEvent e);
  void on_key(XKeyEvent& e, bool press);
  void on_client_message(const XClientMessageEvent& e);
  void on_destroyed(const XDestroyWindowEvent& e);
  void copy_to_window(const std::vector<RECT>& rects);
  // Rounded down: a held pointer left of or above the window is at negative device pixels.
  POINT device_point(int x, int y) const { return POINT{device_pixel(x), device_pixel(y)}; }
  int device_pixel(int v) const { return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_); }
  bool check_connection();

  Display* const dpy_;
  const window_atoms atoms_;
  Window window_ = None;
  cairo_surface_t* surface_ = nullptr;
  int scale_ = 1;
  RECT screen_{};
  std::string title_;
  std::vector<RECT> exposed_;
  bool lost_reported_ = false;
};

void x11_display::start() {
  const ce::internal::screen_layout s = ce::internal::current_screen();
  screen_ = RECT{0, 0, s.width, s.height};
  scale_ = chosen_scale(std::getenv("CEPLAT_SCALE"), s.height, DisplayHeight(dpy_, DefaultScreen(dpy_)));
  const int width = s.width * scale_, height = s.height * scale_;
  window_ = create_screen_window(dpy_, atoms_, width, height);
  set_window_title(dpy_, window_, atoms_, title_);
  surface_ = cairo_xlib_surface_create(dpy_, window_, DefaultVisual(dpy_, DefaultScreen(dpy_)), width, height);
  XMapWindow(dpy_, window_);
  XFlush(dpy_);
  ce::internal::add_message_wait_fd(ConnectionNumber(dpy_), POLLIN, [this](short) { drain(); });
  check_connection();
}

// After a lost connection nothing more is asked of Xlib; the program is asked to close as when the user
// closes the window, or ends at once with the same code when it has no window left to close.
bool x11_display::check_connection() {
  if (!connection_lost.load()) return true;
  if (lost_reported_) return false;
  lost_reported_ = true;
  ce::internal::remove_message_wait_fd(ConnectionNumber(dpy_));
  std::fprintf(stderr, "The connection to the X display was lost; closing.\n");
  std::fflush(stderr);
  if (!GetActiveWindow()) std::exit(2);
  ce::internal::close_requested();
  return false;
}

void x11_display::drain() {
  while (check_connection() && XPending(dpy_) > 0) {
    XEvent event;
    XNextEvent(dpy_, &event);
    handle(event);
  }
  check_connection();
}

void x11_display::handle(XEvent& event) {
  switch (event.type) {
    case Expose:
      on_expose(event.xexpose);
      break;
    case ButtonPress:
    case ButtonRelease:
      on_button(event.xbutton, event.type == ButtonPress);
      break;
    case MotionNotify:
      on_motion(event.xmotion);
      break;
    case KeyPress:
    case KeyRelease:
      on_key(event.xkey, event.type == KeyPress);
      break;
    case ClientMessage:
      on_client_message(event.xclient);
      break;
    case DestroyNotify:
      on_destroyed(event.xdestroywindow);
      break;
    default:
      break;
  }
}

// Gathers the exposed parts until the last of a series, then shows them from the frame.
void x11_display::on_expose(const XExposeEvent& e) {
  const int s = scale_;
  exposed_.push_back(RECT{e.x / s, e.y / s, (e.x + e.width + s - 1) / s, (e.y + e.height + s - 1) / s});
  if (e.count > 0) return;
  std::vector<RECT> rects;
  rects.swap(exposed_);
  copy_to_window(rects);
  XFlush(dpy_);
}

void x11_display::on_button(const XButtonEvent& e, bool press) {
  using ce::internal::mouse_action;
  const POINT at = device_point(e.x, e.y);
  if (e.button == Button1)
    ce::internal::mouse_input(press ? mouse_action::left_down : mouse_action::left_up, at, 0);
  else if (press && (e.button == Button4 || e.button == Button5))
    ce::internal::mouse_input(mouse_action::wheel, at, e.button == Button4 ? 1 : -1);
}

// Only the latest of the moves already queued counts.
void x11_display::on_motion(XMotionEvent e) {
  XEvent later;
  while (XCheckTypedWindowEvent(dpy_, window_, MotionNotify, &later)) e = later.xmotion;
  ce::internal::mouse_input(ce::internal::mouse_action::move, device_point(e.x, e.y), 0);
}

void x11_display::on_key(XKeyEvent& e, bool press) {
  char typed_text[8];
  KeySym typed = NoSymbol;
  XLookupString(&e, typed_text, sizeof typed_text, &typed, nullptr);
  const device_key key = device_key_for(XLookupKeysym(&e, 0), typed);
  if (key.vk) ce::internal::key_input(key.vk, press, press ? key.character : 0);
}

void x11_display::on_client_message(const XClientMessageEvent& e) {
  if (e.message_type == atoms_.wm_protocols && e.format == 32 &&
      static_cast<Atom>(e.data.l[0]) == atoms_.wm_delete_window)
    ce::internal::close_requested();
}

// Another client destroyed the window: nothing can be shown any more, so the program is asked to close.
void x11_display::on_destroyed(const XDestroyWindowEvent& e) {
  if (e.window != window_) return;
  window_ = None;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  ce::internal::close_requested();
}

// The frame's pixels in these device rectangles, each device pixel a scale x scale block.
void x11_display::copy_to_window(const std::vector<RECT>& rects) {
  if (!surface_ || rects.empty()) return;
  cairo_surface_t* frame = frame_surface();
  if (!frame) return;
  std::lock_guard<std::mutex> guard(frame_mutex());  // other threads may be drawing into the frame
  cairo_surface_flush(frame);
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale_, scale_);
  cairo_set_source_surface(cr, frame, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const RECT& r : rects) {
    const RECT clipped{std::max(r.left, screen_.left), std::max(r.top, screen_.top), std::min(r.right, screen_.right),
                       std::min(r.bottom, screen_.bottom)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) continue;
    cairo_rectangle(cr, clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

void x11_display::present(const std::vector<RECT>& damage) {
  if (!check_connection()) return;
  copy_to_window(damage);
  XFlush(dpy_);
  // Flushing may have read events into Xlib's queue, where the descriptor's readiness cannot show them.
  drain();
}

void x11_display::set_title(const std::u16string& title) {
  title_ = ce::internal::utf16_to_utf8(title);
  if (window_ == None || !check_connection()) return;
  set_window_title(dpy_, window_, atoms_, title_);
  XFlush(dpy_);
  drain();
}

void x11_display::raise() {
  if (window_ == None || !check_connection()) return;
  raise_and_activate(dpy_, window_, atoms_);
  XFlush(dpy_);
  drain();
}

}  // namespace

std::unique_ptr<display_backend> make_x11_display(std::string* why) {
  XInitThreads();
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    const char* name = std::getenv("DISPLAY");
    if (why) *why = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
    return nullptr;
  }
  XSetErrorHandler(ignore_protocol_error);
  XSetIOErrorHandler(ignore_io_error);
  XSetIOErrorExitHandler(dpy, note_lost_connection, nullptr);
  return std::make_unique<x11_display>(dpy);
}

}  // namespace ce::display
