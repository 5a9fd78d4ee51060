// A static control drawn in a window of its own: its text placed as its style says, in the colours its
// parent answers to WM_CTLCOLORSTATIC (or the defaults when the parent answers 0).
#include "rendered_screen.h"

#include <ce_internal/frame_buffer.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

using render_tests::box;

// What the parent answers, for the test in progress.
struct colour_answer {
  bool own_brush = false;
  COLORREF brush_colour = 0;
  COLORREF text_colour = 0;
};
colour_answer g_answer;
HBRUSH g_brush = nullptr;

LRESULT CALLBACK parent_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_CTLCOLORSTATIC || !g_answer.own_brush) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, g_answer.text_colour);
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(g_brush);
}

struct static_case {
  const char* name;
  DWORD align;
  colour_answer answer;
};

void PrintTo(const static_case& c, std::ostream* os) { *os << c.name; }

class StaticColours : public ::testing::TestWithParam<static_case> {
 protected:
  void SetUp() override {
    static const ATOM registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = parent_procedure;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      wc.lpszClassName = u"StaticColoursParent";
      return RegisterClassW(&wc);
    }();
    ASSERT_NE(0, registered);
    g_answer = GetParam().answer;
    g_brush = g_answer.own_brush ? CreateSolidBrush(g_answer.brush_colour) : nullptr;
    parent_ = CreateWindowExW(0, u"StaticColoursParent", u"parent", WS_POPUP | WS_VISIBLE, 0, 40, 240, 60, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    label_ = CreateWindowExW(0, u"Static", u"Processes:", WS_CHILD | WS_VISIBLE | GetParam().align, 20, 10, 180, 16,
                             parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, label_);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    if (g_brush) DeleteObject(g_brush);
  }

  box label_box() const {
    RECT r{};
    GetWindowRect(label_, &r);
    return box{r.left, r.top, r.right, r.bottom};
  }

  HWND parent_ = nullptr;
  HWND label_ = nullptr;
};

TEST_P(StaticColours, TextSitsWhereTheStyleSaysInTheParentsColours) {
  const static_case& c = GetParam();
  const render_tests::rendered_screen screen(ce::display::frame_png());
  ASSERT_TRUE(screen.ok());
  const box control = label_box();
  const COLORREF background = c.answer.own_brush ? c.answer.brush_colour : GetSysColor(COLOR_WINDOW);
  const COLORREF text = c.answer.own_brush ? c.answer.text_colour : GetSysColor(COLOR_WINDOWTEXT);
  // The brush fills the whole control, corners included.
  EXPECT_EQ(background, screen.pixel(control.left, control.top));
  EXPECT_EQ(background, screen.pixel(control.right - 1, control.bottom - 1));
  // The text is drawn in the text colour.
  const box ink = screen.bounds_where(control, [&](COLORREF p) { return render_tests::text_pixel(p, text, background); });
  ASSERT_FALSE(ink.empty());
  EXPECT_TRUE(control.contains(ink));
  const long left_gap = ink.left - control.left;
  const long right_gap = control.right - ink.right;
  // Where the alignment puts it: a gap of at most 2 pixels on its side, and room on the other.
  switch (c.align) {
    case SS_LEFT:
      EXPECT_LE(left_gap, 2);
      EXPECT_GT(right_gap, 60);
      break;
    case SS_RIGHT:
      EXPECT_LE(right_gap, 2);
      EXPECT_GT(left_gap, 60);
      break;
    default:
      EXPECT_NEAR(left_gap, right_gap, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StaticColours,
    ::testing::Values(static_case{"left_defaults", SS_LEFT, {}},
                      static_case{"centre_defaults", SS_CENTER, {}},
                      static_case{"right_defaults", SS_RIGHT, {}},
                      static_case{"left_own_brush", SS_LEFT, {true, RGB(200, 0, 0), RGB(255, 255, 0)}},
                      static_case{"right_own_brush", SS_RIGHT, {true, RGB(0, 90, 0), RGB(255, 255, 255)}}),
    [](const ::testing::TestParamInfo<static_case>& info) { return std::string(info.param.name); });

}  // namespace
