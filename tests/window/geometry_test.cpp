/*
 * Checks window rectangles, client areas and coordinate conversion, and which messages and
 * repaints follow when a window is moved or resized. The numbers build on the fixed places and
 * sizes that the window helpers use.
 */
#include "test_windows.h"

namespace window_tests {
namespace {

using geometry = window_test;

TEST_F(geometry, ClientAreasAndCoordinatesOfNestedWindows) {
  HWND top = make_top_level();  // at 10, 20, 100 x 50
  HWND bordered = make_child(top, 1, WS_CHILD | WS_VISIBLE | WS_BORDER);  // at 1, 2, 30 x 40
  HWND inner = make_child(bordered, 2);
  RECT client;
  GetClientRect(bordered, &client);
  // The border takes a pixel on each side: 30 - 2 = 28, and 40 - 2 = 38 below.
  EXPECT_EQ(client.right, 28);
  EXPECT_EQ(client.bottom, 38);
  POINT p{0, 0};
  ClientToScreen(inner, &p);  // 10 + 1 + border 1 + 1, 20 + 2 + 1 + 2
  EXPECT_EQ(p.x, 13);
  EXPECT_EQ(p.y, 25);
  // Back from the screen to the outer window, which has no border: 13 - 10 = 3 and 25 - 20 = 5.
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 5);
  RECT r;
  GetWindowRect(bordered, &r);
  // The window rectangle includes the border: 10 + 1 = 11 and 20 + 2 = 22, then 30 and 40 more for
  // the far edges.
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.top, 22);
  EXPECT_EQ(r.right, 41);
  EXPECT_EQ(r.bottom, 62);
}

TEST_F(geometry, MoveTellsTheWindowAndRepaintsOnlyWhenAsked) {
  HWND hwnd = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  // Gets the first paint out of the way, so that a WM_PAINT found later comes from a move.
  pump();
  message_log::instance().keep_only({WM_MOVE, WM_SIZE});
  ASSERT_TRUE(MoveWindow(hwnd, 0, 26, 240, 268, FALSE));
  const std::vector<received> expected = {
      {hwnd, WM_MOVE, 0, MAKELPARAM(0, 26)},
      {hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 268)},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ASSERT_TRUE(MoveWindow(hwnd, 0, 0, 100, 100, TRUE));
  EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right, 100);
}

TEST_F(geometry, SetWindowPosKeepsWhatItIsToldToKeep) {
  HWND hwnd = make_top_level();
  // The flags make the zero size count for nothing, so the width stays 100. The second call does
  // the reverse and ignores the zero place.
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 100);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 7, 8, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 7);
  EXPECT_EQ(r.bottom - r.top, 8);
  // The window was never shown, and SWP_NOACTIVATE kept both calls from activating it.
  EXPECT_NE(GetActiveWindow(), hwnd);
}

}  // namespace
}  // namespace window_tests
