// Filling, framing and lines on the frame, inside the context's origin and clip.
#include "frame_pixels.h"

#include <gtest/gtest.h>

#include <ce_internal/device_context.h>

namespace gdi_tests {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

class Drawing : public ::testing::Test {
 protected:
  // Each test starts on a white screen.
  void SetUp() override {
    screen_dc dc;
    fill(dc, RECT{0, 0, 240, 320}, white);
  }
};

TEST_F(Drawing, FillRectColoursExactlyTheRectangle) {
  {
    screen_dc dc;
    fill(dc, RECT{20, 30, 50, 45}, red);
  }
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 100, 100}, white), RECT{20, 30, 50, 45}));
  EXPECT_EQ(ce_testing::frame_pixel(20, 30), red);
  EXPECT_EQ(ce_testing::frame_pixel(49, 44), red);
}

TEST_F(Drawing, TheClassBrushFormNamesASystemColour) {
  {
    screen_dc dc;
    const RECT r{0, 0, 4, 4};
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
  }
  EXPECT_EQ(ce_testing::frame_pixel(3, 3), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Drawing, NothingLeavesTheClipOfTheContext) {
  HDC dc = ce::gdi::open_frame_dc(POINT{100, 100}, {RECT{110, 110, 120, 120}, RECT{130, 100, 140, 105}});
  fill(dc, RECT{-100, -100, 100, 100}, red);  // origin (100,100): covers screen (0,0)-(200,200)
  ce::gdi::close_frame_dc(dc);
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 240, 240}, white), RECT{110, 100, 140, 120}));
  EXPECT_EQ(ce_testing::frame_pixel(125, 115), white);  // between the two clip rectangles
  EXPECT_EQ(ce_testing::frame_pixel(115, 115), red);
  EXPECT_EQ(ce_testing::frame_pixel(135, 104), red);
  EXPECT_EQ(ce_testing::frame_pixel(135, 105), white);
}

TEST_F(Drawing, IntersectClipRectNarrowsUntilRestoreDC) {
  screen_dc dc;
  const int saved = SaveDC(dc);
  EXPECT_EQ(IntersectClipRect(dc, 10, 10, 20, 20), SIMPLEREGION);
  fill(dc, RECT{0, 0, 100, 100}, red);
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 120, 120}, white), RECT{10, 10, 20, 20}));
  EXPECT_TRUE(RestoreDC(dc, saved));
  fill(dc, RECT{0, 0, 100, 100}, red);
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 120, 120}, white), RECT{0, 0, 100, 100}));
  EXPECT_FALSE(RestoreDC(dc, saved));  // already restored
}

TEST_F(Drawing, FrameRectDrawsOnePixelInsideTheRectangle) {
  {
    screen_dc dc;
    const RECT r{10, 10, 30, 20};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 60, 60}, white), RECT{10, 10, 30, 20}));
  EXPECT_EQ(ce_testing::frame_pixel(29, 19), RGB(0, 0, 0));
  EXPECT_EQ(ce_testing::frame_pixel(11, 11), white);
}

TEST_F(Drawing, ADeletedOrNullBrushPaintsNothing) {
  screen_dc dc;
  HBRUSH gone = CreateSolidBrush(red);
  DeleteObject(gone);
  const RECT r{0, 0, 50, 50};
  FillRect(dc, &r, gone);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 60, 60}, white), RECT{0, 0, 0, 0}));
}

TEST_F(Drawing, ALineCoversItsFirstPointButNotItsLast) {
  screen_dc dc;
  HPEN pen = CreatePen(PS_SOLID, 1, red);
  HGDIOBJ old = SelectObject(dc, pen);
  const struct {
    POINT from, to;
    RECT covered;
  } lines[] = {
      {{10, 10}, {20, 10}, {10, 10, 20, 11}},
      {{20, 30}, {10, 30}, {11, 30, 21, 31}},
      {{40, 10}, {40, 25}, {40, 10, 41, 25}},
  };
  for (const auto& l : lines) {
    fill(dc, RECT{0, 0, 60, 60}, white);
    POINT previous{};
    MoveToEx(dc, l.from.x, l.from.y, &previous);
    LineTo(dc, l.to.x, l.to.y);
    EXPECT_TRUE(same_rect(ink_bounds(RECT{0, 0, 60, 60}, white), l.covered)) << l.from.x << "," << l.from.y;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace
}  // namespace gdi_tests
