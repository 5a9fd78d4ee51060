// The display's raw input as the window manager turns it into messages.
#include "test_windows.h"

#include <ce_internal/raw_input.h>

namespace window_tests {
namespace {

using raw_input = window_test;
using ce::internal::mouse_action;

// The test windows: a top-level window at screen (10,20) 100x50 and its child at client (1,2) 30x40,
// so the child covers screen (11,22)-(41,62).
struct scene {
  HWND top = make_top_level(TEXT("top"), WS_POPUP | WS_VISIBLE);
  HWND child = make_child(top, 5);
};

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// Runs the queue as a message loop does, translating keys.
void pump_translating() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

std::vector<received> mouse_messages_after(void (*act)()) {
  message_log::instance().keep_only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_CAPTURECHANGED});
  act();
  pump();
  return message_log::instance().take();
}

TEST_F(raw_input, HitTestingFindsTheDeepestVisibleWindowAndSkipsDisabledChildren) {
  scene s;
  HWND hidden = make_child(s.top, 6, WS_CHILD);
  SetWindowPos(hidden, HWND_TOP, 50, 0, 20, 20, 0);
  EXPECT_EQ(WindowFromPoint(POINT{12, 23}), s.child);
  EXPECT_EQ(WindowFromPoint(POINT{40, 61}), s.child);   // its last pixel
  EXPECT_EQ(WindowFromPoint(POINT{41, 61}), s.top);
  EXPECT_EQ(WindowFromPoint(POINT{65, 25}), s.top);     // under the hidden child
  EXPECT_EQ(WindowFromPoint(POINT{9, 25}), nullptr);
  EXPECT_EQ(ChildWindowFromPoint(s.top, POINT{55, 5}), hidden);  // which counts here
  EXPECT_EQ(ChildWindowFromPoint(s.top, POINT{1, 2}), s.child);
  EXPECT_EQ(ChildWindowFromPoint(s.top, POINT{90, 45}), s.top);
  EXPECT_EQ(ChildWindowFromPoint(s.top, POINT{100, 10}), nullptr);
  EnableWindow(s.child, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{12, 23}), s.top);
  EXPECT_EQ(ChildWindowFromPoint(s.top, POINT{1, 2}), s.child);
  // A window above takes the point.
  HWND above = CreateWindowExW(0, recording_class(), TEXT("above"), WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr,
                               nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{12, 23}), above);
}

TEST_F(raw_input, TheWindowThatGotTheButtonDownGetsTheMovesAndTheButtonUp) {
  static scene* s;
  scene here;
  s = &here;
  const auto got = mouse_messages_after([] {
    ce::internal::mouse_input(mouse_action::left_down, POINT{12, 23}, 0);
    ce::internal::mouse_input(mouse_action::move, POINT{80, 60}, 0);  // over the parent
    ce::internal::mouse_input(mouse_action::move, POINT{5, 5}, 0);    // outside every window
    ce::internal::mouse_input(mouse_action::left_up, POINT{5, 5}, 0);
    ce::internal::mouse_input(mouse_action::move, POINT{80, 60}, 0);  // released: the window under it
  });
  const std::vector<received> expected = {
      {s->child, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1)},  {s->child, WM_MOUSEMOVE, MK_LBUTTON, at(69, 38)},
      {s->child, WM_MOUSEMOVE, MK_LBUTTON, at(-6, -17)}, {s->child, WM_LBUTTONUP, 0, at(-6, -17)},
      {s->top, WM_MOUSEMOVE, 0, at(70, 40)},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(raw_input, CaptureTakesThePointerUntilReleased) {
  static scene* s;
  scene here;
  s = &here;
  static HWND other;
  other = CreateWindowExW(0, recording_class(), TEXT("other"), WS_POPUP | WS_VISIBLE, 150, 150, 20, 20, nullptr,
                          nullptr, nullptr, nullptr);
  const auto got = mouse_messages_after([] {
    EXPECT_EQ(SetCapture(s->top), nullptr);
    EXPECT_EQ(SetCapture(other), s->top);  // the old one hears of it
    EXPECT_EQ(GetCapture(), other);
    ce::internal::mouse_input(mouse_action::left_down, POINT{12, 23}, 0);
    ce::internal::mouse_input(mouse_action::left_up, POINT{12, 23}, 0);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    ce::internal::mouse_input(mouse_action::move, POINT{12, 23}, 0);
  });
  const std::vector<received> expected = {
      {s->top, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(other)},
      {other, WM_CAPTURECHANGED, 0, 0},
      {other, WM_LBUTTONDOWN, MK_LBUTTON, at(12 - 150, 23 - 150)},
      {other, WM_LBUTTONUP, 0, at(12 - 150, 23 - 150)},
      {s->child, WM_MOUSEMOVE, 0, at(1, 1)},
  };
  EXPECT_EQ(got, expected);
  DestroyWindow(other);
  SetCapture(s->top);
  DestroyWindow(s->top);
  EXPECT_EQ(GetCapture(), nullptr);  // a window that goes takes its capture with it
}

TEST_F(raw_input, DisabledWindowGetsNoPointerInput) {
  static scene* s;
  scene here;
  s = &here;
  EnableWindow(s->top, FALSE);
  const auto got = mouse_messages_after([] {
    ce::internal::mouse_input(mouse_action::left_down, POINT{50, 30}, 0);
    ce::internal::mouse_input(mouse_action::move, POINT{50, 30}, 0);
    ce::internal::mouse_input(mouse_action::left_up, POINT{50, 30}, 0);
  });
  EXPECT_TRUE(got.empty());
}

// Answers WM_MOUSEACTIVATE with the test's choice.
LRESULT mouse_activate_answer;
LRESULT answer_mouse_activate(HWND, UINT msg, WPARAM, LPARAM, bool* handled) {
  if (msg != WM_MOUSEACTIVATE) return 0;
  *handled = true;
  return mouse_activate_answer;
}

TEST_F(raw_input, ClickActivatesItsTopLevelWindowUnlessItDeclines) {
  struct activate_case {
    LRESULT answer;
    bool activated;
    bool button_delivered;
  } cases[] = {{MA_ACTIVATE, true, true},
               {MA_ACTIVATEANDEAT, true, false},
               {MA_NOACTIVATE, false, true},
               {MA_NOACTIVATEANDEAT, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    scene s;
    HWND front = make_top_level(TEXT("front"), WS_POPUP | WS_VISIBLE);
    SetWindowPos(front, HWND_TOP, 200, 200, 10, 10, 0);
    ASSERT_EQ(GetActiveWindow(), front);
    mouse_activate_answer = c.answer;
    set_hook(answer_mouse_activate);
    message_log::instance().keep_only({WM_LBUTTONDOWN, WM_ACTIVATE});
    ce::internal::mouse_input(mouse_action::left_down, POINT{12, 23}, 0);
    ce::internal::mouse_input(mouse_action::left_up, POINT{12, 23}, 0);
    pump();
    EXPECT_EQ(GetActiveWindow(), c.activated ? s.top : front);
    const auto got = message_log::instance().take();
    const bool click_activated = std::find(got.begin(), got.end(),
                                           received{s.top, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0),
                                                    reinterpret_cast<LPARAM>(front)}) != got.end();
    EXPECT_EQ(click_activated, c.activated);
    const bool delivered = std::find_if(got.begin(), got.end(), [](const received& r) {
                             return r.msg == WM_LBUTTONDOWN;
                           }) != got.end();
    EXPECT_EQ(delivered, c.button_delivered);
    set_hook(nullptr);
    DestroyWindow(front);
    DestroyWindow(s.top);
  }
}

TEST_F(raw_input, WheelGoesToTheFocusWithScreenCoordinates) {
  static scene* s;
  scene here;
  s = &here;
  SetFocus(s->child);
  const auto got = mouse_messages_after([] {
    ce::internal::mouse_input(mouse_action::wheel, POINT{60, 40}, 1);
    ce::internal::mouse_input(mouse_action::wheel, POINT{60, 40}, -2);
  });
  const std::vector<received> expected = {
      {s->child, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at(60, 40)},
      {s->child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), at(60, 40)},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(raw_input, KeysGoToTheFocusAndTypeTheirCharacters) {
  scene s;
  SetFocus(s.child);
  message_log::instance().keep_only({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
  // Both downs of 'A' are queued before either is translated: each keeps the character it typed.
  ce::internal::key_input('A', true, u'a');
  ce::internal::key_input('A', false, 0);
  ce::internal::key_input(VK_SHIFT, true, 0);
  ce::internal::key_input('A', true, u'A');
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  ce::internal::key_input('A', true, u'A');  // held: repeats
  ce::internal::key_input('A', false, 0);
  ce::internal::key_input(VK_SHIFT, false, 0);
  ce::internal::key_input(VK_UP, true, 0);   // types nothing
  pump_translating();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_UP), 0);
  constexpr LPARAM repeated = LPARAM(1) << 30, released = LPARAM(1) << 31;
  const std::vector<received> expected = {
      {s.child, WM_KEYDOWN, 'A', 1},
      {s.child, WM_CHAR, u'a', 1},
      {s.child, WM_KEYUP, 'A', 1 | repeated | released},
      {s.child, WM_KEYDOWN, VK_SHIFT, 1},
      {s.child, WM_KEYDOWN, 'A', 1},
      {s.child, WM_CHAR, u'A', 1},
      {s.child, WM_KEYDOWN, 'A', 1 | repeated},
      {s.child, WM_CHAR, u'A', 1 | repeated},
      {s.child, WM_KEYUP, 'A', 1 | repeated | released},
      {s.child, WM_KEYUP, VK_SHIFT, 1 | repeated | released},
      {s.child, WM_KEYDOWN, VK_UP, 1},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  ce::internal::key_input(VK_UP, false, 0);
  pump();
}

TEST_F(raw_input, KeysWithoutFocusGoToTheActiveWindowAndNotToADisabledOne) {
  scene s;
  SetFocus(nullptr);
  message_log::instance().keep_only({WM_KEYDOWN});
  ce::internal::key_input(VK_RETURN, true, u'\r');
  ce::internal::key_input(VK_RETURN, false, 0);
  EnableWindow(s.top, FALSE);
  ce::internal::key_input(VK_ESCAPE, true, 0x1B);
  ce::internal::key_input(VK_ESCAPE, false, 0);
  pump();
  const std::vector<received> expected = {{s.top, WM_KEYDOWN, VK_RETURN, 1}};
  EXPECT_EQ(message_log::instance().take(), expected);
}

TEST_F(raw_input, CloseRequestClosesTheActiveWindow) {
  scene s;
  HWND other = make_top_level(TEXT("other"), WS_POPUP | WS_VISIBLE);
  SetActiveWindow(s.top);
  message_log::instance().keep_only({WM_CLOSE});
  ce::internal::close_requested();
  pump();
  const std::vector<received> expected = {{s.top, WM_CLOSE, 0, 0}};
  EXPECT_EQ(message_log::instance().take(), expected);
  EXPECT_FALSE(IsWindow(s.top));
  EXPECT_TRUE(IsWindow(other));
}

}  // namespace
}  // namespace window_tests
