// A set of pixels as rectangles (a cairo region), owned by value: update regions, clips and damage.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <vector>

namespace ce::internal {

class pixel_region {
 public:
  pixel_region() : region_(cairo_region_create()) {}
  explicit pixel_region(const RECT& r) : pixel_region() { add(r); }
  pixel_region(const pixel_region& o) : region_(cairo_region_copy(o.region_)) {}
  pixel_region& operator=(const pixel_region& o) {
    if (this != &o) {
      cairo_region_destroy(region_);
      region_ = cairo_region_copy(o.region_);
    }
    return *this;
  }
  ~pixel_region() { cairo_region_destroy(region_); }

  void add(const RECT& r) {
    if (auto c = to_cairo(r); c.width > 0 && c.height > 0) cairo_region_union_rectangle(region_, &c);
  }
  void add(const pixel_region& o) { cairo_region_union(region_, o.region_); }
  void subtract(const RECT& r) {
    if (auto c = to_cairo(r); c.width > 0 && c.height > 0) cairo_region_subtract_rectangle(region_, &c);
  }
  void intersect(const RECT& r) {
    auto c = to_cairo(r);
    if (c.width <= 0 || c.height <= 0) c = cairo_rectangle_int_t{0, 0, 0, 0};
    cairo_region_intersect_rectangle(region_, &c);
  }
  void intersect(const pixel_region& o) { cairo_region_intersect(region_, o.region_); }
  void translate(int dx, int dy) { cairo_region_translate(region_, dx, dy); }
  void clear() { intersect(RECT{0, 0, 0, 0}); }
  bool empty() const { return cairo_region_is_empty(region_); }

  RECT extents() const {
    cairo_rectangle_int_t c;
    cairo_region_get_extents(region_, &c);
    return RECT{c.x, c.y, c.x + c.width, c.y + c.height};
  }
  std::vector<RECT> rects() const {
    std::vector<RECT> out;
    const int n = cairo_region_num_rectangles(region_);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t c;
      cairo_region_get_rectangle(region_, i, &c);
      out.push_back(RECT{c.x, c.y, c.x + c.width, c.y + c.height});
    }
    return out;
  }

 private:
  // Held within a range whose widths and far edges fit an int, so rectangles up to the ends of the
  // integer range keep what of them lies anywhere near the screen.
  static int held(LONG v) {
    constexpr LONG reach = 1 << 29;
    return static_cast<int>(v < -reach ? -reach : (v > reach ? reach : v));
  }
  static cairo_rectangle_int_t to_cairo(const RECT& r) {
    const int left = held(r.left), top = held(r.top);
    return cairo_rectangle_int_t{left, top, held(r.right) - left, held(r.bottom) - top};
  }
  cairo_region_t* region_;
};

}  // namespace ce::internal
