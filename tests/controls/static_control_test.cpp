// The static control: where its text goes for each alignment, and the colours it asks its parent for.
#include <test_window_class.h>
#include "static_layout.h"

#include <ce_internal/font_metrics.h>
#include <ce_internal/window_description.h>
#include <ce_internal/window_manager.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace ce::controls {
namespace {

std::string rect_of(RECT r) { return ce::internal::rect_text(r); }

TEST(StaticLayout, TextGoesWhereTheAlignmentSays) {
  const RECT client{0, 0, 100, 13};
  const struct {
    DWORD style;
    static_align align;
    const char* name;
    SIZE text;
    RECT expected;
  } cases[] = {
      {SS_LEFT, static_align::left, "left", {30, 13}, {0, 0, 30, 13}},
      {SS_CENTER, static_align::center, "center", {30, 13}, {35, 0, 65, 13}},
      {SS_CENTER, static_align::center, "center", {31, 13}, {34, 0, 65, 13}},
      {SS_RIGHT, static_align::right, "right", {30, 13}, {70, 0, 100, 13}},
      {SS_RIGHT | WS_GROUP | WS_VISIBLE, static_align::right, "right", {130, 13}, {-30, 0, 100, 13}},
      {SS_LEFTNOWORDWRAP, static_align::left, "left", {130, 15}, {0, 0, 130, 15}},
      {SS_CENTER | SS_NOTIFY, static_align::center, "center", {0, 13}, {50, 0, 50, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.text.cx);
    EXPECT_EQ(align_of(c.style), c.align);
    EXPECT_STREQ(align_name(c.align), c.name);
    EXPECT_EQ(rect_of(static_text_rect(client, c.text, c.align)), rect_of(c.expected));
  }
  EXPECT_EQ(rect_of(static_text_rect(RECT{5, 7, 45, 20}, SIZE{10, 13}, static_align::right)), "35,7,45,20");
}

// A parent that counts the colour requests of its children.
struct colour_request {
  HWND parent;
  WPARAM dc;
  LPARAM control;
};
std::vector<colour_request>& requests() {
  static std::vector<colour_request> log;
  return log;
}

LRESULT CALLBACK parent_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CTLCOLORSTATIC) {
    requests().push_back({hwnd, wParam, lParam});
    return 0;  // the default colours
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class StaticControl : public ::testing::Test {
 protected:
  void SetUp() override {
    static const LPCWSTR name = test_window_class(u"StaticTestParent", parent_procedure);
    ASSERT_NE(name, nullptr);
    parent_ = CreateWindowExW(0, u"StaticTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                              nullptr, nullptr);
    requests().clear();
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND make_static(DWORD align, LPCWSTR text) const {
    return CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | align, 10, 20, 100, 13, parent_, nullptr,
                           nullptr, nullptr);
  }

  HWND parent_ = nullptr;
};

std::string description(HWND hwnd, int depth) {
  std::string text;
  SendMessageW(hwnd, CEM_DESCRIBE_STATE, reinterpret_cast<WPARAM>(&text), depth);
  return text;
}

TEST_F(StaticControl, DescribesItsAlignmentAndTextRectangleOnTheScreen) {
  const HFONT font = nullptr;  // no font set: the dialog font
  const int width = ce::display::text_extent(font, u"CPU Usage:", ce::internal::current_screen().dpi).cx;
  const int height = ce::display::text_extent(font, u"CPU Usage:", ce::internal::current_screen().dpi).cy;
  ASSERT_GT(width, 0);
  ASSERT_LT(width, 100);
  const struct {
    DWORD style;
    const char* name;
    int left;
  } cases[] = {{SS_LEFT, "left", 10}, {SS_CENTER, "center", 10 + (100 - width) / 2}, {SS_RIGHT, "right", 110 - width}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND label = make_static(c.style, u"CPU Usage:");
    const RECT expected{c.left, 26 + 20, c.left + width, 26 + 20 + height};
    EXPECT_EQ(description(label, 2), std::string("    static align=") + c.name + " text_rect=" + rect_of(expected) + "\n");
    DestroyWindow(label);
  }
}

TEST_F(StaticControl, ANewTextIsMeasuredAnew) {
  const HWND label = make_static(SS_RIGHT, u"0%");
  const std::string before = description(label, 0);
  SetWindowTextW(label, u"100%");
  EXPECT_NE(description(label, 0), before);
  SetWindowTextW(label, u"");
  EXPECT_EQ(description(label, 0), "static align=right text_rect=" + rect_of(RECT{110, 46, 110, 46 + ce::display::text_extent(nullptr, u"", ce::internal::current_screen().dpi).cy}) + "\n");
}

TEST_F(StaticControl, PaintingAsksTheParentForColoursOnce) {
  const HWND label = make_static(SS_LEFT, u"0");
  requests().clear();
  SendMessageW(label, WM_PAINT, 0, 0);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].parent, parent_);
  EXPECT_EQ(requests()[0].control, reinterpret_cast<LPARAM>(label));
  EXPECT_NE(requests()[0].dc, 0u) << "the device context of the paint";

  // Through the queue: the label is painted once, and is valid afterwards.
  requests().clear();
  InvalidateRect(label, nullptr, TRUE);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  EXPECT_EQ(requests().size(), 1u);
}

}  // namespace
}  // namespace ce::controls
