// Graphics handles: one table for brushes, pens, fonts and contexts, apart from other handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <ce_internal/font_metrics.h>

#include <cstdint>

namespace {

bool is_graphics_value(const void* h) {
  const auto v = reinterpret_cast<uintptr_t>(h);
  return v >= 0x80000000u && v <= 0xFFFFFFFFu;
}

TEST(GdiObjects, EveryKindComesFromTheTableAndSaysWhatItIs) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
  HFONT font = ce::display::font_handle(ce::display::font_request{u"Tahoma", 9, 700, false});
  HDC dc = GetDC(nullptr);
  const struct {
    HGDIOBJ handle;
    DWORD type;
  } cases[] = {{brush, OBJ_BRUSH}, {pen, OBJ_PEN}, {font, OBJ_FONT}, {dc, OBJ_DC}};
  for (const auto& c : cases) {
    EXPECT_TRUE(is_graphics_value(c.handle)) << c.type;
    EXPECT_EQ(GetObjectType(c.handle), c.type);
  }
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(GetObjectType(event), 0u);  // a kernel handle is no graphics object
  EXPECT_FALSE(is_graphics_value(event));
  CloseHandle(event);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, ADeletedHandleIsGoneAndItsSlotDoesNotBringItBack) {
  HBRUSH first = CreateSolidBrush(RGB(10, 20, 30));
  ASSERT_TRUE(DeleteObject(first));
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_FALSE(DeleteObject(first));
  HBRUSH second = CreateSolidBrush(RGB(40, 50, 60));
  EXPECT_NE(second, first);
  EXPECT_EQ(GetObjectType(first), 0u);
  DeleteObject(second);
}

TEST(GdiObjects, StockObjectsAndFontsOutliveDeleteObject) {
  for (int stock : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
    HGDIOBJ h = GetStockObject(stock);
    ASSERT_NE(h, nullptr) << stock;
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_NE(GetObjectType(h), 0u) << stock;
    EXPECT_EQ(GetStockObject(stock), h);
  }
  const auto request = ce::display::font_request{u"DejaVu Sans", 10, 400, true};
  HFONT font = ce::display::font_handle(request);
  EXPECT_EQ(ce::display::font_handle(request), font);
  DeleteObject(font);
  EXPECT_EQ(ce::display::request_of(font).point_size, 10);
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), ce::display::font_handle(ce::display::default_dialog_font()));
}

TEST(GdiObjects, SelectObjectHandsBackWhatWasSelected) {
  HDC dc = GetDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(2, 2, 2));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345))), nullptr);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetTextColor(dc, RGB(9, 9, 9)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  EXPECT_EQ(SetBkColor(dc, RGB(7, 7, 7)), RGB(255, 255, 255));
  ReleaseDC(nullptr, dc);
  DeleteObject(brush);
  DeleteObject(pen);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);  // released
}

// The device's default scheme.
TEST(SystemColours, TheDefaultSchemeWithOrWithoutTheIndexFlag) {
  const struct {
    int index;
    COLORREF colour;
  } scheme[] = {
      {COLOR_WINDOW, RGB(255, 255, 255)},     {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(192, 192, 192)},    {COLOR_STATIC, RGB(255, 255, 255)},
      {COLOR_STATICTEXT, RGB(0, 0, 0)},       {COLOR_MENU, RGB(32, 32, 32)},
      {COLOR_MENUTEXT, RGB(255, 255, 255)},   {COLOR_ACTIVECAPTION, RGB(32, 32, 32)},
      {COLOR_CAPTIONTEXT, RGB(255, 255, 255)}, {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
  };
  for (const auto& c : scheme) {
    EXPECT_EQ(GetSysColor(c.index), c.colour) << (c.index & 0xFF);
    EXPECT_EQ(GetSysColor(c.index & ~SYS_COLOR_INDEX_FLAG), c.colour) << (c.index & 0xFF);
    HBRUSH brush = GetSysColorBrush(c.index);
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetSysColorBrush(c.index & ~SYS_COLOR_INDEX_FLAG), brush);
  }
  EXPECT_EQ(GetSysColorBrush(COLOR_STATICTEXT + 1), nullptr);
}

}  // namespace
