// Pictures read back from PNG files, and where a picture of the screen differs from the screen's frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgb_picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
  bool empty() const { return pixels.empty(); }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The file's pixels; empty when it is not a PNG that can be read.
rgb_picture read_png(const std::string& path);

struct picture_difference {
  long pixels = 0;  // how many of the shown picture's pixels differ
  int x = -1, y = -1;  // the first of them, in the shown picture
  uint32_t shown = 0, expected = 0;
  bool sizes_differ = false;
  std::string describe() const;
};

// Compares a picture of the screen shown with every frame pixel as a scale x scale block.
picture_difference compare_scaled(const rgb_picture& shown, const rgb_picture& frame, int scale);
