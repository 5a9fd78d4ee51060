// Coordinates far outside the screen, up to the ends of the integer range: what falls on the screen is
// drawn as with any other rectangle, and nothing overflows on the way.
#include "frame_pixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace gdi_tests {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr RECT whole_screen{0, 0, 240, 320};

class ExtremeCoordinates : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_dc dc;
    fill(dc, whole_screen, white);
  }
  RECT ink() const { return ink_bounds(whole_screen, white); }
};

struct fill_case {
  RECT rect;
  RECT seen;  // what of it lies on the screen
};

TEST_F(ExtremeCoordinates, FillRectCoversWhatOfTheRectangleIsOnTheScreen) {
  const fill_case cases[] = {
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, whole_screen},
      {{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}, whole_screen},
      {{10, 20, INT_MAX, 30}, {10, 20, 240, 30}},
      {{INT_MIN, 40, 50, 60}, {0, 40, 50, 60}},
      {{-(1 << 24) - 3, 5, 1 << 24, 6}, {0, 5, 240, 6}},
      {{INT_MAX - 10, 0, INT_MAX, 320}, {0, 0, 0, 0}},
      {{INT_MIN, 0, INT_MIN + 10, 320}, {0, 0, 0, 0}},
  };
  for (const fill_case& c : cases) {
    SetUp();
    {
      screen_dc dc;
      fill(dc, c.rect, red);
    }
    EXPECT_TRUE(same_rect(ink(), c.seen)) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                          << c.rect.bottom;
  }
}

TEST_F(ExtremeCoordinates, FrameRectOfAHugeRectangleLeavesTheScreenUntouched) {
  screen_dc dc;
  const RECT r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_TRUE(same_rect(ink(), RECT{0, 0, 0, 0}));
}

TEST_F(ExtremeCoordinates, LinesToTheEndsOfTheRangeCoverTheirPartOfTheScreen) {
  {
    screen_dc dc;
    MoveToEx(dc, 10, 100, nullptr);
    LineTo(dc, INT_MAX, 100);
    MoveToEx(dc, 50, INT_MIN, nullptr);
    LineTo(dc, 50, INT_MAX);
  }
  EXPECT_EQ(ce_testing::frame_pixel(239, 100), RGB(0, 0, 0));
  EXPECT_EQ(ce_testing::frame_pixel(10, 100), RGB(0, 0, 0));
  EXPECT_EQ(ce_testing::frame_pixel(9, 100), white);
  EXPECT_EQ(ce_testing::frame_pixel(50, 0), RGB(0, 0, 0));
  EXPECT_EQ(ce_testing::frame_pixel(50, 319), RGB(0, 0, 0));
}

TEST_F(ExtremeCoordinates, IntersectClipRectWithTheWholeRangeKeepsTheClip) {
  screen_dc dc;
  EXPECT_EQ(IntersectClipRect(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX), SIMPLEREGION);
  fill(dc, RECT{0, 0, 240, 320}, red);
  EXPECT_TRUE(same_rect(ink(), whole_screen));
}

TEST_F(ExtremeCoordinates, TextInAHugeRectangleIsDrawnFromItsCorner) {
  struct text_case {
    RECT rect;
    UINT format;
  };
  const text_case cases[] = {
      {{10, 10, INT_MAX, INT_MAX}, DT_LEFT | DT_END_ELLIPSIS},
      {{10, 10, INT_MAX, INT_MAX}, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX},
      {{10, 10, 1 << 22, 40}, DT_LEFT | DT_END_ELLIPSIS | DT_SINGLELINE},
  };
  for (const text_case& c : cases) {
    SetUp();
    {
      screen_dc dc;
      SetBkMode(dc, TRANSPARENT);
      RECT r = c.rect;
      EXPECT_GT(DrawTextW(dc, u"Processes", -1, &r, c.format), 0);
    }
    const RECT seen = ink();
    EXPECT_GE(seen.left, 10) << c.format;
    EXPECT_LT(seen.left, 14) << c.format;  // the text starts at the rectangle's left, not cut away
    EXPECT_GE(seen.top, 10) << c.format;
    EXPECT_LT(seen.bottom, 40) << c.format;
  }
}

}  // namespace
}  // namespace gdi_tests
