// Text drawn with Pango: inside the rectangle that measuring gives, aligned, cut with an ellipsis.
#include "frame_pixels.h"

#include <gtest/gtest.h>

#include <ce_internal/font_metrics.h>
#include <ce_internal/window_manager.h>

namespace gdi_tests {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
const RECT area{0, 0, 240, 60};

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    fill(dc_, area, white);
    SetBkMode(dc_, TRANSPARENT);
  }
  RECT measured(const char16_t* text, int x, int y) {
    RECT r{x, y, x, y};
    DrawTextW(dc_, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r;
  }
  screen_dc dc_;
};

TEST_F(Text, TextIsDrawnInsideTheRectangleThatMeasuringGives) {
  const RECT box = measured(u"Kernel 12%", 10, 10);
  EXPECT_GT(box.right - box.left, 20);
  EXPECT_EQ(box.bottom - box.top,
            ce::display::text_extent(nullptr, u"", ce::internal::current_screen().dpi).cy);
  RECT r = box;
  EXPECT_EQ(DrawTextW(dc_, u"Kernel 12%", -1, &r, DT_SINGLELINE | DT_NOPREFIX), box.bottom - box.top);
  const RECT ink = ink_bounds(area, white);
  EXPECT_GT(ink.right - ink.left, (box.right - box.left) / 2);
  EXPECT_TRUE(ink_inside(ink, box));
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc_, u"Kernel 12%", 10, &extent));
  EXPECT_EQ(extent.cx, box.right - box.left);
  EXPECT_EQ(extent.cy, box.bottom - box.top);
}

TEST_F(Text, AlignmentPutsTheTextAtTheLeftTheCentreOrTheRight) {
  const RECT one = measured(u"Name", 0, 0);
  const LONG width = one.right - one.left;
  const RECT box{20, 10, 220, 40};
  const struct {
    UINT format;
    LONG left;
  } cases[] = {{DT_LEFT, 20}, {DT_CENTER, 20 + (200 - width) / 2}, {DT_RIGHT, 220 - width}};
  for (const auto& c : cases) {
    fill(dc_, area, white);
    RECT r = box;
    DrawTextW(dc_, u"Name", -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
    const RECT ink = ink_bounds(area, white);
    EXPECT_TRUE(ink_inside(ink, RECT{c.left, 10 + (30 - one.bottom) / 2, c.left + width, 40})) << c.format;
    EXPECT_LE(ink.left - c.left, 2) << c.format;
  }
}

TEST_F(Text, AnEllipsisKeepsLongTextInsideTheWidth) {
  const char16_t* long_text = u"a_very_long_process_name_that_does_not_fit.exe";
  const RECT box{10, 10, 70, 30};
  RECT r = box;
  DrawTextW(dc_, long_text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  EXPECT_GT(ink_bounds(area, white).right, box.right);  // unclipped and uncut, it runs over
  fill(dc_, area, white);
  r = box;
  DrawTextW(dc_, long_text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);
  const RECT ink = ink_bounds(area, white);
  EXPECT_TRUE(ink_inside(ink, RECT{box.left, box.top, box.right, box.top + 20}));
  EXPECT_GT(ink.right - ink.left, 30);
}

TEST_F(Text, PrefixesAreHiddenUnlessAskedNotTo) {
  const RECT plain = measured(u"Done", 0, 0);
  RECT with_prefix{0, 0, 0, 0};
  DrawTextW(dc_, u"&Done", -1, &with_prefix, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(with_prefix.right, plain.right);
  EXPECT_GT(measured(u"&Done", 0, 0).right, plain.right);
}

TEST_F(Text, ExtTextOutFillsTheOpaqueRectangleAndClips) {
  SetBkColor(dc_, RGB(0, 0, 128));
  SetTextColor(dc_, white);
  const RECT cell{10, 10, 40, 30};
  ExtTextOutW(dc_, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &cell, u"chromium-browser", 16, nullptr);
  EXPECT_TRUE(same_rect(ink_bounds(area, white), cell));
  EXPECT_EQ(ce_testing::frame_pixel(10, 10), RGB(0, 0, 128));
  EXPECT_EQ(ce_testing::frame_pixel(39, 29), RGB(0, 0, 128));
  bool text_drawn = false;
  for (int x = 12; x < 40; ++x)
    for (int y = 12; y < 30; ++y) text_drawn = text_drawn || ce_testing::frame_pixel(x, y) != RGB(0, 0, 128);
  EXPECT_TRUE(text_drawn);
}

TEST_F(Text, AnOpaqueBackgroundFillsBehindTheText) {
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(0, 128, 0));
  const RECT box = measured(u"Total", 30, 20);
  RECT r = box;
  DrawTextW(dc_, u"Total", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_TRUE(same_rect(ink_bounds(area, white), box));
  EXPECT_EQ(ce_testing::frame_pixel(box.left, box.top), RGB(0, 128, 0));
}

}  // namespace
}  // namespace gdi_tests
