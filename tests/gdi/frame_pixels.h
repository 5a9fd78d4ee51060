// Reading what was drawn on the screen's frame.
#pragma once

#include <windows.h>

#include <ce_testing/frame.h>

#include <algorithm>

namespace gdi_tests {

// The bounds of the pixels in the area that differ from the background colour; empty when none do.
inline RECT ink_bounds(const RECT& area, COLORREF background) {
  RECT ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (ce_testing::frame_pixel(x, y) != background) {
        ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                   std::max<LONG>(ink.bottom, y + 1)};
      }
  return ink.right > ink.left ? ink : RECT{0, 0, 0, 0};
}

inline bool ink_inside(const RECT& ink, const RECT& box) {
  return ink.left >= box.left && ink.top >= box.top && ink.right <= box.right && ink.bottom <= box.bottom;
}

// A device context on the whole screen that is released at the end of the scope.
class screen_dc {
 public:
  screen_dc() : hdc_(GetDC(nullptr)) {}
  ~screen_dc() { ReleaseDC(nullptr, hdc_); }
  screen_dc(const screen_dc&) = delete;
  screen_dc& operator=(const screen_dc&) = delete;
  operator HDC() const { return hdc_; }

 private:
  HDC hdc_;
};

inline void fill(HDC hdc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

}  // namespace gdi_tests

namespace gdi_tests {

inline bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace gdi_tests
