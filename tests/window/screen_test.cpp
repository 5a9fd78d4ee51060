/*
 * Checks the simulated screen that is set through two environment variables, and some functions
 * that need no window: MulDiv, RegisterWindowMessageW and the system colours. The screen tests
 * change the variables and then ask for the layout in the same process, so current_screen has to
 * follow each change and not keep its first answer. TearDown removes both variables, which brings
 * the default screen back for later tests.
 */
#include "test_windows.h"

#include <ce_internal/window_manager.h>

#include <cstdlib>

namespace window_tests {
namespace {

// Sets the screen settings for one test and puts the old ones back.
class screen_settings : public window_test {
 protected:
  // A null argument removes the variable, so its default applies: 240x320 or 96 dpi.
  void set(const char* screen, const char* dpi) {
    put("CEPLAT_SCREEN", screen);
    put("CEPLAT_DPI", dpi);
  }
  void TearDown() override {
    unsetenv("CEPLAT_SCREEN");
    unsetenv("CEPLAT_DPI");
    window_test::TearDown();
  }

 private:
  static void put(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
};

TEST_F(screen_settings, LayoutOfTheScreenFromItsSettings) {
  // The bar is 26 high at 96 dpi and scales with the dpi: 26 * 192 / 96 = 52, and 26 * 131 / 96 =
  // 35.48 gives 35. Unusable text, a zero width, a dpi of 10 and trailing characters all fall back
  // to the defaults.
  const struct {
    const char* screen;
    const char* dpi;
    int width, height, dpi_value, bar;
  } rows[] = {
      {nullptr, nullptr, 240, 320, 96, 26},  {"480x640", "192", 480, 640, 192, 52},
      {"320x240", "96", 320, 240, 96, 26},   {"240x320", "131", 240, 320, 131, 35},
      {"garbage", "many", 240, 320, 96, 26}, {"0x100", "10", 240, 320, 96, 26},
      {"800x600x2", "96dpi", 240, 320, 96, 26},
  };
  for (const auto& r : rows) {
    set(r.screen, r.dpi);
    const auto s = ce::internal::current_screen();
    SCOPED_TRACE(r.screen ? r.screen : "defaults");
    EXPECT_EQ(s.width, r.width);
    EXPECT_EQ(s.height, r.height);
    EXPECT_EQ(s.dpi, r.dpi_value);
    EXPECT_EQ(s.top_bar.top, 0);
    EXPECT_EQ(s.top_bar.bottom, r.bar);
    EXPECT_EQ(s.menu_bar.top, r.height - r.bar);
    EXPECT_EQ(s.menu_bar.bottom, r.height);
    EXPECT_EQ(s.visible_desktop.left, 0);
    EXPECT_EQ(s.visible_desktop.right, r.width);
    EXPECT_EQ(s.visible_desktop.top, r.bar);
    EXPECT_EQ(s.visible_desktop.bottom, r.height - r.bar);
    // The public calls must agree with the internal layout for the same settings.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), r.height);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.top, s.visible_desktop.top);
    EXPECT_EQ(work.bottom, s.visible_desktop.bottom);
  }
}

TEST_F(screen_settings, DefaultTopLevelSizeIsTheVisibleDesktop) {
  set("320x480", nullptr);
  // At 320x480 and 96 dpi the bars take 26 at the top and bottom, so the window should span 0, 26
  // to 320, 454.
  HWND hwnd = CreateWindowExW(0, recording_class(), TEXT(""), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT r;
  GetWindowRect(hwnd, &r);
  const RECT desk = ce::internal::current_screen().visible_desktop;
  EXPECT_EQ(r.left, desk.left);
  EXPECT_EQ(r.top, desk.top);
  EXPECT_EQ(r.right, desk.right);
  EXPECT_EQ(r.bottom, desk.bottom);
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesADivisionByZero) {
  // 7 * 1 / 2 = 3.5 gives 4, and 9 * 2 / -4 = -4.5 gives -5. A zero divisor or a result beyond 32
  // bits gives -1. In the last row only the product is too large, so it needs a wider intermediate
  // value.
  const struct {
    int a, b, c, expected;
  } rows[] = {
      {7, 1, 2, 4},    {-7, 1, 2, -4},  {5, 3, 4, 4},   {9, 2, -4, -5}, {10, 6, 4, 15},
      {1, 1, 0, -1},   {0x40000000, 4, 2, -1},          {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
  };
  for (const auto& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}

TEST(RegisteredMessages, SameNameSameIdWithoutRegardToCase) {
  // Registered messages get ids from 0xC000 to 0xFFFF, clear of the WM_USER range.
  const UINT id = RegisterWindowMessageW(TEXT("Screen_Test_Message"));
  EXPECT_GE(id, 0xC000u);
  EXPECT_LE(id, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageW(TEXT("screen_test_message")), id);
  EXPECT_EQ(RegisterWindowMessageW(TEXT("SCREEN_TEST_MESSAGE")), id);
  const UINT other = RegisterWindowMessageW(TEXT("Screen_Test_Message_2"));
  EXPECT_NE(other, id);
  EXPECT_GE(other, 0xC000u);
  for (LPCWSTR bad : {static_cast<LPCWSTR>(nullptr), TEXT("")}) {
    SetLastError(0);
    EXPECT_EQ(RegisterWindowMessageW(bad), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(SystemColours, IndicesWithAndWithoutTheDeviceFlagAgree) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW & ~SYS_COLOR_INDEX_FLAG));
  // Compares handles, not colours: asking twice must give the same brush.
  EXPECT_EQ(GetSysColorBrush(COLOR_STATIC), GetSysColorBrush(COLOR_STATIC & ~SYS_COLOR_INDEX_FLAG));
  EXPECT_NE(GetSysColorBrush(COLOR_STATIC), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetSysColorBrush(1000), nullptr);
}

}  // namespace
}  // namespace window_tests
