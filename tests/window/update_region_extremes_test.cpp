// Update regions given rectangles up to the ends of the integer range: what of them lies in the client
// area is invalidated or validated, as with any other rectangle.
#include "test_windows.h"

#include <climits>

namespace window_tests {
namespace {

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class UpdateRegionExtremes : public window_test {
 protected:
  // A shown 100 x 50 popup with nothing left to paint.
  HWND painted_window() {
    HWND hwnd = CreateWindowExW(0, recording_class(), TEXT("w"), WS_POPUP | WS_VISIBLE, 10, 60, 100, 50, nullptr,
                                nullptr, nullptr, nullptr);
    ValidateRect(hwnd, nullptr);
    return hwnd;
  }
};

TEST_F(UpdateRegionExtremes, InvalidatingAHugeRectangleInvalidatesWhatOfItIsInTheClientArea) {
  struct invalidation {
    RECT rect;
    RECT update;
  };
  const invalidation cases[] = {
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 100, 50}},
      {{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}, {0, 0, 100, 50}},
      {{20, 10, INT_MAX, 30}, {20, 10, 100, 30}},
      {{INT_MIN, INT_MIN, 5, 6}, {0, 0, 5, 6}},
  };
  for (const invalidation& c : cases) {
    HWND hwnd = painted_window();
    EXPECT_TRUE(InvalidateRect(hwnd, &c.rect, FALSE));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << c.rect.left << "," << c.rect.right;
    EXPECT_TRUE(same(update, c.update)) << c.rect.left << "," << c.rect.right << ": " << update.left << ","
                                        << update.top << "," << update.right << "," << update.bottom;
    DestroyWindow(hwnd);
  }
}

TEST_F(UpdateRegionExtremes, ValidatingAHugeRectangleLeavesNothingToPaint) {
  HWND hwnd = painted_window();
  InvalidateRect(hwnd, nullptr, TRUE);
  const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_TRUE(ValidateRect(hwnd, &everything));
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace window_tests
