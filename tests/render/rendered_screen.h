// The screen as a PNG, read back pixel by pixel, and what a person looks for in a region of it: text
// of some colour on a background, where it lies and whether it spills.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace render_tests {

struct box {
  long left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(const box& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  bool meets(const box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

inline std::string to_string(const box& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
         std::to_string(b.bottom);
}

// How a pixel looks to the eye: dark (text on white), light (text on the dark bars), or a given colour.
inline int luminance(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }
inline bool dark(COLORREF c) { return luminance(c) < 96; }
inline bool light(COLORREF c) { return luminance(c) > 160; }

// Colours apart, channel by channel (the largest difference).
inline int distance(COLORREF a, COLORREF b) {
  const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return std::max({d(GetRValue(a), GetRValue(b)), d(GetGValue(a), GetGValue(b)), d(GetBValue(a), GetBValue(b))});
}

// A pixel of text drawn in one colour over another: much nearer the text's colour (antialiased edges
// blend the two; the strokes' cores come close to the text colour).
inline bool text_pixel(COLORREF p, COLORREF text, COLORREF background) {
  return distance(p, text) * 3 < distance(p, background);
}

class rendered_screen {
 public:
  explicit rendered_screen(const std::string& png_path)
      : surface_(cairo_image_surface_create_from_png(png_path.c_str())) {
    cairo_surface_flush(surface_);
  }
  // From PNG bytes in memory.
  explicit rendered_screen(const std::vector<unsigned char>& png) : surface_(from_bytes(png)) {}
  ~rendered_screen() { cairo_surface_destroy(surface_); }
  rendered_screen(const rendered_screen&) = delete;
  rendered_screen& operator=(const rendered_screen&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && width() > 0; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  COLORREF pixel(long x, long y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return CLR_INVALID;
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  }

  // The bounds of the pixels in the area that pass the test; empty when none does.
  template <typename Test>
  box bounds_where(const box& area, Test test) const {
    box found{area.right, area.bottom, area.left, area.top};
    for (long y = area.top; y < area.bottom; ++y)
      for (long x = area.left; x < area.right; ++x)
        if (test(pixel(x, y))) {
          found = box{std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                      std::max(found.bottom, y + 1)};
        }
    return found.empty() ? box{} : found;
  }

  template <typename Test>
  long count_where(const box& area, Test test) const {
    long n = 0;
    for (long y = area.top; y < area.bottom; ++y)
      for (long x = area.left; x < area.right; ++x) n += test(pixel(x, y)) ? 1 : 0;
    return n;
  }

 private:
  struct byte_source {
    const std::vector<unsigned char>* bytes;
    size_t at;
  };
  static cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<byte_source*>(closure);
    if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes->data() + source->at, length);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
  static cairo_surface_t* from_bytes(const std::vector<unsigned char>& png) {
    byte_source source{&png, 0};
    return cairo_image_surface_create_from_png_stream(read_bytes, &source);
  }

  cairo_surface_t* surface_;
};

}  // namespace render_tests
