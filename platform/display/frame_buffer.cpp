#include <ce_internal/frame_buffer.h>

#include <ce_internal/display.h>
#include <ce_internal/frame_lock.h>
#include <ce_internal/pixel_region.h>
#include <ce_internal/window_manager.h>
#include <ce_testing/frame.h>

#include "screenshot.h"

#include <cstdint>
#include <mutex>

namespace ce::display {
namespace {

// The screen as first shown: the desktop's colour everywhere.
cairo_surface_t* make_frame() {
  const auto screen = ce::internal::current_screen();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.width, screen.height);
  cairo_t* cr = cairo_create(surface);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  cairo_set_source_rgb(cr, GetRValue(desktop) / 255.0, GetGValue(desktop) / 255.0, GetBValue(desktop) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return surface;
}

struct damage_list {
  std::mutex lock;
  ce::internal::pixel_region pending;
  int presented = 0;
  std::vector<RECT> last;
};

damage_list& damage() {
  static damage_list d;
  return d;
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::mutex& frame_mutex() {
  static std::mutex lock;
  return lock;
}

cairo_surface_t* frame_surface() {
  static cairo_surface_t* const surface = make_frame();
  return surface;
}

void add_damage(const RECT& r) {
  damage_list& d = damage();
  std::lock_guard<std::mutex> guard(d.lock);
  d.pending.add(r);
}

void present_damage() {
  damage_list& d = damage();
  std::vector<RECT> rects;
  {
    std::lock_guard<std::mutex> guard(d.lock);
    if (d.pending.empty()) return;
    const auto screen = ce::internal::current_screen();
    d.pending.intersect(RECT{0, 0, screen.width, screen.height});
    rects = d.pending.rects();
    d.pending.clear();
    ++d.presented;
    d.last = rects;
  }
  if (rects.empty()) return;
  write_screenshot_if_asked();
  current_display().present(rects);
}

std::vector<unsigned char> frame_png() {
  std::vector<unsigned char> bytes;
  std::lock_guard<std::mutex> guard(frame_mutex());
  cairo_surface_flush(frame_surface());
  if (cairo_surface_write_to_png_stream(frame_surface(), append_bytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

}  // namespace ce::display

namespace ce_testing {

COLORREF frame_pixel(int x, int y) {
  cairo_surface_t* surface = ce::display::frame_surface();
  std::lock_guard<std::mutex> guard(ce::display::frame_mutex());
  cairo_surface_flush(surface);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
    return CLR_INVALID;
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

int presented_count() {
  auto& d = ce::display::damage();
  std::lock_guard<std::mutex> guard(d.lock);
  return d.presented;
}

std::vector<RECT> last_presented() {
  auto& d = ce::display::damage();
  std::lock_guard<std::mutex> guard(d.lock);
  return d.last;
}

}  // namespace ce_testing
