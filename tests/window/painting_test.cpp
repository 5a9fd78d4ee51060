// Update regions and the order and clipping of painting, checked by the messages windows get and by the
// frame's pixels.
#include "test_windows.h"

#include <ce_testing/frame.h>

#include <algorithm>
#include <map>

namespace window_tests {
namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// What each window fills its whole client area with when it paints, and the rcPaint it got.
std::map<HWND, COLORREF>& paint_colours() {
  static std::map<HWND, COLORREF> colours;
  return colours;
}
std::vector<std::pair<HWND, RECT>>& paints() {
  static std::vector<std::pair<HWND, RECT>> seen;
  return seen;
}

LRESULT painting_hook(HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) {
  if (msg != WM_PAINT) return 0;
  *handled = true;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  paints().emplace_back(hwnd, ps.rcPaint);
  RECT client;
  GetClientRect(hwnd, &client);
  auto it = paint_colours().find(hwnd);
  if (it != paint_colours().end()) {
    HBRUSH brush = CreateSolidBrush(it->second);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

RECT bounds_of(const std::vector<RECT>& rects) {
  RECT b = rects.empty() ? RECT{0, 0, 0, 0} : rects[0];
  for (const RECT& r : rects)
    b = RECT{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
  return b;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HWND popup(const RECT& r) {
  return CreateWindowExW(0, recording_class(), TEXT("painted"), WS_POPUP | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
}

class Painting : public window_test {
 protected:
  void SetUp() override {
    window_test::SetUp();
    paint_colours().clear();
    paints().clear();
    set_hook(painting_hook);
  }
  // A shown top-level window at screen (10,60)-(110,110), clear of the shell's bars, painted once and
  // forgotten.
  HWND shown_window(COLORREF colour) {
    HWND hwnd = popup(RECT{10, 60, 110, 110});
    paint_colours()[hwnd] = colour;
    pump();
    paints().clear();
    return hwnd;
  }
  // The update region's bounds are `expected`, and painting gives one WM_PAINT with them as rcPaint.
  void expect_one_paint_of(HWND hwnd, const RECT& expected) {
    RECT bounds{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &bounds, FALSE));
    EXPECT_TRUE(same(bounds, expected));
    pump();
    ASSERT_EQ(paints().size(), 1u);
    EXPECT_TRUE(same(paints()[0].second, expected));
    EXPECT_FALSE(GetUpdateRect(hwnd, &bounds, FALSE));
  }
  std::vector<HWND> painted_windows() {
    std::vector<HWND> order;
    for (const auto& p : paints()) order.push_back(p.first);
    return order;
  }
};

TEST_F(Painting, TwoInvalidationsMakeOnePaintOfTheirUnionAndNothingBetween) {
  HWND hwnd = shown_window(RGB(255, 255, 255));
  paint_colours()[hwnd] = red;
  const RECT a{0, 0, 10, 10}, b{20, 20, 30, 30};
  InvalidateRect(hwnd, &a, TRUE);
  InvalidateRect(hwnd, &b, TRUE);
  expect_one_paint_of(hwnd, RECT{0, 0, 30, 30});
  // Client (0,0) is screen (10,60): the two squares are painted, the gap between them is not.
  EXPECT_EQ(ce_testing::frame_pixel(15, 65), red);
  EXPECT_EQ(ce_testing::frame_pixel(35, 85), red);
  EXPECT_EQ(ce_testing::frame_pixel(25, 75), RGB(255, 255, 255));
  EXPECT_EQ(ce_testing::frame_pixel(40, 90), RGB(255, 255, 255));
}

TEST_F(Painting, ValidatedPixelsAreNotPainted) {
  HWND hwnd = shown_window(red);
  InvalidateRect(hwnd, nullptr, TRUE);
  ValidateRect(hwnd, nullptr);
  pump();
  EXPECT_TRUE(paints().empty());

  const RECT wide{0, 0, 40, 10}, left_half{0, 0, 20, 10};
  InvalidateRect(hwnd, &wide, TRUE);
  ValidateRect(hwnd, &left_half);
  expect_one_paint_of(hwnd, RECT{20, 0, 40, 10});
}

TEST_F(Painting, ParentsPaintBeforeTheirChildren) {
  HWND parent = make_top_level(TEXT("family"), WS_POPUP);
  HWND first = make_child(parent, 1);
  HWND second = make_child(parent, 2);
  HWND grandchild = make_child(first, 3);
  ShowWindow(parent, SW_SHOW);
  pump();
  const std::vector<HWND> order = painted_windows();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], parent);
  auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
  EXPECT_LT(at(first), at(grandchild));
  EXPECT_NE(at(second), static_cast<long>(order.size()));
}

TEST_F(Painting, PaintingWaitsForTheQueueToBeEmpty) {
  HWND hwnd = shown_window(red);
  InvalidateRect(hwnd, nullptr, TRUE);
  PostMessageW(hwnd, WM_APP, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&m);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Painting, RedrawOffDropsInvalidationOfTheWindowAndItsChildrenAndOnPaintsOnce) {
  HWND parent = shown_window(red);
  HWND child = make_child(parent, 1);
  pump();
  paints().clear();
  SendMessageW(parent, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(parent, nullptr, TRUE);
  InvalidateRect(child, nullptr, TRUE);
  pump();
  EXPECT_TRUE(paints().empty());
  SendMessageW(parent, WM_SETREDRAW, TRUE, 0);
  pump();
  const std::vector<HWND> order = painted_windows();
  EXPECT_EQ(std::count(order.begin(), order.end(), parent), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), child), 1);
}

TEST_F(Painting, ABurstOfPaintsIsPresentedOnceAndCoversWhatWasPainted) {
  HWND parent = shown_window(red);
  HWND child = make_child(parent, 1);
  paint_colours()[child] = blue;
  pump();
  paints().clear();
  const int before = ce_testing::presented_count();
  InvalidateRect(parent, nullptr, TRUE);
  InvalidateRect(child, nullptr, TRUE);
  pump();
  EXPECT_EQ(paints().size(), 2u);
  EXPECT_EQ(ce_testing::presented_count(), before + 1);
  EXPECT_TRUE(same(bounds_of(ce_testing::last_presented()), RECT{10, 60, 110, 110}));
  pump();
  EXPECT_EQ(ce_testing::presented_count(), before + 1);  // nothing new, nothing shown
}

TEST_F(Painting, AParentNeverPaintsOverItsChildrenNorAWindowOverOneAboveIt) {
  HWND parent = shown_window(red);
  HWND child = make_child(parent, 1);  // client (1,2)-(31,42)
  paint_colours()[child] = blue;
  pump();
  InvalidateRect(parent, nullptr, TRUE);
  pump();
  EXPECT_EQ(ce_testing::frame_pixel(10 + 5, 60 + 5), blue);
  EXPECT_EQ(ce_testing::frame_pixel(10 + 50, 60 + 5), red);

  HWND above = popup(RECT{60, 70, 160, 170});
  paint_colours()[above] = RGB(0, 255, 0);
  pump();
  InvalidateRect(parent, nullptr, TRUE);
  pump();
  EXPECT_EQ(ce_testing::frame_pixel(70, 80), RGB(0, 255, 0));
  EXPECT_EQ(ce_testing::frame_pixel(50, 80), red);
}

TEST_F(Painting, AHiddenWindowShowsWhatWasUnderIt) {
  HWND below = shown_window(red);
  HWND above = popup(RECT{60, 70, 160, 170});
  paint_colours()[above] = blue;
  pump();
  EXPECT_EQ(ce_testing::frame_pixel(70, 80), blue);
  paints().clear();
  ShowWindow(above, SW_HIDE);
  pump();
  EXPECT_EQ(painted_windows(), std::vector<HWND>{below});
  EXPECT_EQ(ce_testing::frame_pixel(70, 80), red);
  EXPECT_EQ(ce_testing::frame_pixel(150, 160), GetSysColor(COLOR_BACKGROUND));
  DestroyWindow(below);
  pump();
  EXPECT_EQ(ce_testing::frame_pixel(70, 80), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(Painting, ThePaintContextStartsAtTheClientOrigin) {
  HWND parent = shown_window(red);
  HWND child = make_child(parent, 1);  // client (1,2) of the parent, whose client is screen (10,60)
  pump();
  InvalidateRect(child, nullptr, FALSE);
  set_hook([](HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) -> LRESULT {
    if (msg != WM_PAINT) return 0;
    *handled = true;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const RECT dot{0, 0, 1, 1};
    FillRect(hdc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  });
  pump();
  EXPECT_EQ(ce_testing::frame_pixel(11, 62), RGB(0, 0, 0));
  EXPECT_EQ(ce_testing::frame_pixel(12, 62), red);
}

}  // namespace
}  // namespace window_tests
