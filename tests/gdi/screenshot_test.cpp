// CEPLAT_SCREENSHOT: each completed paint leaves the screen as a PNG file, whole and readable.
#include "frame_pixels.h"

#include <gtest/gtest.h>
#include <process_temp_dir.h>

#include <cairo.h>
#include <dirent.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

namespace gdi_tests {
namespace {

COLORREF png_pixel(cairo_surface_t* png, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

int files_in(const std::string& folder) {
  int count = 0;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
    closedir(d);
  }
  return count;
}

TEST(Screenshot, APaintThatEndsWritesTheScreenAsPng) {
  const std::string folder = process_temp_dir("ceplat-screenshot");
  const std::string file = folder + "/screen.png";
  setenv("CEPLAT_SCREENSHOT", file.c_str(), 1);
  {
    screen_dc dc;
    fill(dc, RECT{0, 0, 240, 320}, RGB(255, 255, 255));
    fill(dc, RECT{5, 6, 15, 16}, RGB(200, 0, 100));
  }
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);  // idle: what was painted is shown
  unsetenv("CEPLAT_SCREENSHOT");

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(cairo_image_surface_get_height(png), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(png_pixel(png, 5, 6), RGB(200, 0, 100));
  EXPECT_EQ(png_pixel(png, 14, 15), RGB(200, 0, 100));
  EXPECT_EQ(png_pixel(png, 15, 16), RGB(255, 255, 255));
  cairo_surface_destroy(png);
  EXPECT_EQ(files_in(folder), 1);  // no temporary file left beside it
}

}  // namespace
}  // namespace gdi_tests
