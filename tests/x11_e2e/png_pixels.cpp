#include "png_pixels.h"

#include <cairo.h>

#include <cstdio>

rgb_picture read_png(const std::string& path) {
  rgb_picture picture;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

picture_difference compare_scaled(const rgb_picture& shown, const rgb_picture& frame, int scale) {
  picture_difference d;
  if (shown.empty() || frame.empty() || shown.width != frame.width * scale || shown.height != frame.height * scale) {
    d.sizes_differ = true;
    return d;
  }
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const uint32_t expected = frame.at(x / scale, y / scale);
      if (shown.at(x, y) == expected) continue;
      if (d.pixels++ == 0) {
        d.x = x;
        d.y = y;
        d.shown = shown.at(x, y);
        d.expected = expected;
      }
    }
  }
  return d;
}

std::string picture_difference::describe() const {
  if (sizes_differ) return "the pictures' sizes do not match (or one could not be read)";
  char text[160];
  std::snprintf(text, sizeof text, "%ld pixels differ; the first at %d,%d shows #%06x where the frame has #%06x", pixels,
                x, y, static_cast<unsigned>(shown), static_cast<unsigned>(expected));
  return text;
}
