// A handle kept after its object was deleted names nothing, however many objects are made and deleted
// after it: a paint makes and deletes its brushes and its context every time.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr int cycles = 20000;

TEST(StaleHandles, ADeletedBrushNeverComesBackAsAnotherBrush) {
  HBRUSH stale = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(DeleteObject(stale));
  for (int i = 0; i < cycles; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    ASSERT_NE(brush, stale) << "after " << i << " brushes";
    DeleteObject(brush);
  }
  EXPECT_EQ(GetObjectType(stale), 0u);
}

TEST(StaleHandles, AReleasedContextNeverDrawsThroughALaterOne) {
  HDC stale = GetDC(nullptr);
  ASSERT_EQ(ReleaseDC(nullptr, stale), 1);
  const RECT r{0, 0, 1, 1};
  for (int i = 0; i < cycles; ++i) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, stale) << "after " << i << " contexts";
    ASSERT_EQ(FillRect(stale, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    ReleaseDC(nullptr, dc);
  }
}

}  // namespace
