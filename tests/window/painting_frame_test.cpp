// What the default procedures paint: backgrounds from the class brush, the dialog's white, borders.
#include "dialog_template_builder.h"
#include "test_windows.h"

#include <ce_testing/frame.h>

namespace window_tests {
namespace {

PAINTSTRUCT last_paint;

LRESULT CALLBACK erase_then_record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    BeginPaint(hwnd, &last_paint);
    EndPaint(hwnd, &last_paint);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LPCWSTR class_with_background(HBRUSH brush, LPCWSTR name) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = erase_then_record;
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  RegisterClassW(&wc);
  return name;
}

HWND window_of(LPCWSTR cls, HWND parent, DWORD style, RECT r) {
  return CreateWindowExW(0, cls, TEXT(""), style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                         nullptr, nullptr, nullptr);
}

using PaintingDefaults = window_test;

TEST_F(PaintingDefaults, TheClassBrushErasesTheBackgroundAndBeginPaintSaysSo) {
  const LPCWSTR cls = class_with_background(reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)),
                                            TEXT("HighlightBackground"));
  HWND hwnd = window_of(cls, nullptr, WS_POPUP | WS_VISIBLE, RECT{20, 40, 80, 90});
  pump();
  EXPECT_FALSE(last_paint.fErase);
  EXPECT_EQ(ce_testing::frame_pixel(20, 40), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ce_testing::frame_pixel(79, 89), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(ce_testing::frame_pixel(80, 90), GetSysColor(COLOR_HIGHLIGHT));
  DestroyWindow(hwnd);
}

TEST_F(PaintingDefaults, WithoutABrushTheWindowIsToldToEraseItself) {
  HWND hwnd = window_of(class_with_background(nullptr, TEXT("NoBackground")), nullptr, WS_POPUP | WS_VISIBLE,
                        RECT{20, 40, 80, 90});
  pump();
  EXPECT_TRUE(last_paint.fErase);
  DestroyWindow(hwnd);
}

TEST_F(PaintingDefaults, ABorderedChildGetsItsFrameDrawn) {
  const LPCWSTR cls = class_with_background(reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)),
                                            TEXT("WhiteBackground"));
  HWND parent = window_of(cls, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 30, 200, 200});
  window_of(cls, parent, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 60, 40});
  pump();
  // The child's window rectangle is screen (10,40)-(60,70); its one-pixel border is the frame colour.
  EXPECT_EQ(ce_testing::frame_pixel(10, 40), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ce_testing::frame_pixel(59, 69), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ce_testing::frame_pixel(30, 40), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ce_testing::frame_pixel(11, 41), GetSysColor(COLOR_WINDOW));
  EXPECT_NE(GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOW));
  DestroyWindow(parent);
}

INT_PTR CALLBACK plain_dialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(PaintingDefaults, ADialogShowsTheWindowColour) {
  dialog_template_builder t(WS_POPUP | WS_VISIBLE, 0, 20, 100, 80, u"");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, plain_dialog, 0);
  ASSERT_NE(dialog, nullptr);
  pump();
  RECT r{};
  GetWindowRect(dialog, &r);
  ASSERT_LT(r.left + 5, r.right);
  EXPECT_NE(GetSysColor(COLOR_BACKGROUND), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ce_testing::frame_pixel(r.left + 5, r.top + 5), GetSysColor(COLOR_WINDOW));
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace window_tests
