#include "test_windows.h"

#include <ce_internal/top_bar.h>
#include <ce_testing/display.h>

#include <atomic>
#include <thread>

namespace window_tests {
namespace {

using activation = window_test;

// WM_ACTIVATE names the other window in lParam: the one that takes over for WA_INACTIVE, the one
// that gave way for WA_ACTIVE, and 0 if there is none.
LPARAM as_lparam(HWND h) { return reinterpret_cast<LPARAM>(h); }

TEST_F(activation, ShowingATopLevelWindowActivatesItAndDeactivatesThePreviousOne) {
  HWND first = make_top_level();
  HWND second = make_top_level();
  message_log::instance().keep_only({WM_ACTIVATE});
  EXPECT_FALSE(ShowWindow(first, SW_SHOW));  // it was hidden
  EXPECT_EQ(GetActiveWindow(), first);
  // ShowWindow returns whether the window was visible before, not whether it succeeded. The window
  // is active already, so this call adds nothing to the expected list.
  EXPECT_TRUE(ShowWindow(first, SW_SHOW));
  ShowWindow(second, SW_SHOWNORMAL);
  EXPECT_EQ(GetActiveWindow(), second);
  // The window that loses activation is told before the one that gains it.
  const std::vector<received> expected = {
      {first, WM_ACTIVATE, WA_ACTIVE, 0},
      {first, WM_ACTIVATE, WA_INACTIVE, as_lparam(second)},
      {second, WM_ACTIVATE, WA_ACTIVE, as_lparam(first)},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
}

TEST_F(activation, ShowWithoutActivationAndChildWindowsLeaveTheActiveWindow) {
  HWND active = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  HWND quiet = make_top_level();
  // SW_SHOWNA makes the window visible but leaves activation where it is.
  ShowWindow(quiet, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(quiet));
  HWND child = make_child(quiet, 1, WS_CHILD);
  // SW_SHOW would activate a top-level window. For a child it must change neither the active
  // window nor activate the parent, which is not active here.
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), active);
  ShowWindow(quiet, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));  // visible itself, but its parent is not
}

TEST_F(activation, SetForegroundWindowActivatesAndAcceptsTheLowBitForm) {
  HWND first = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  HWND second = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  // Both windows were created visible, so the later one holds the foreground and the call below
  // has a real change to make.
  ASSERT_EQ(GetForegroundWindow(), second);
  message_log::instance().keep_only({WM_ACTIVATE});
  // Handles leave the low bit free, so callers may set it as a flag. The bit has to be masked off
  // before the lookup, and the messages below carry the plain handle.
  HWND tagged = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(first) | 1);
  EXPECT_TRUE(SetForegroundWindow(tagged));
  EXPECT_EQ(GetForegroundWindow(), first);
  const std::vector<received> expected = {
      {second, WM_ACTIVATE, WA_INACTIVE, as_lparam(first)},
      {first, WM_ACTIVATE, WA_ACTIVE, as_lparam(second)},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first);  // brought to the top
  EXPECT_TRUE(SetForegroundWindow(first));  // already active: told again, as after a switch back to it
  // Nobody lost activation this time, so there is no WA_INACTIVE message and lParam is 0.
  const std::vector<received> again = {{first, WM_ACTIVATE, WA_ACTIVE, 0}};
  EXPECT_EQ(message_log::instance().take(), again);

  DestroyWindow(second);
  // Cleared first, so that the code read below can only come from the failing call.
  SetLastError(0);
  EXPECT_FALSE(SetForegroundWindow(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(activation, DestroyingTheActiveWindowMovesActivationToTheNextVisibleWindow) {
  HWND behind = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  // Created between the two visible windows, so that the takeover has to pass over a hidden one.
  HWND hidden = make_top_level();
  HWND front = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  ASSERT_EQ(GetActiveWindow(), front);
  (void)hidden;
  message_log::instance().keep_only({WM_ACTIVATE, WM_DESTROY});
  DestroyWindow(front);
  // Activation moves on before WM_DESTROY is sent, so the handle of front that behind receives
  // still names a living window.
  const std::vector<received> expected = {
      {front, WM_ACTIVATE, WA_INACTIVE, as_lparam(behind)},
      {behind, WM_ACTIVATE, WA_ACTIVE, as_lparam(front)},
      {front, WM_DESTROY, 0, 0},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  EXPECT_EQ(GetActiveWindow(), behind);
  DestroyWindow(behind);
  EXPECT_EQ(GetActiveWindow(), nullptr);  // a hidden window does not take over
}

// A hook for the recording windows that destroys a window from inside its own WM_SHOWWINDOW.
// Setting *handled claims the message; for other messages the flag stays as it was.
LRESULT destroy_when_shown(HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) {
  if (msg != WM_SHOWWINDOW) return 0;
  *handled = true;
  DestroyWindow(hwnd);
  return 0;
}

TEST_F(activation, AWindowDestroyedWhileItIsShownDoesNotBecomeTheActiveOne) {
  HWND active = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  HWND doomed = make_top_level();
  // Set after both windows exist, so that the first WM_SHOWWINDOW it meets is the one for doomed.
  // ShowWindow has to check that the window still exists once that message returns, before it
  // activates it.
  set_hook(destroy_when_shown);
  message_log::instance().keep_only({WM_ACTIVATE});
  ShowWindow(doomed, SW_SHOW);
  // Left in place, the hook would destroy the next window to be shown.
  set_hook(nullptr);
  ASSERT_FALSE(IsWindow(doomed));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), active);
  EXPECT_TRUE(message_log::instance().take().empty());  // the active window was never told it lost activation
}

TEST_F(activation, FocusMovesWithKillAndSetFocus) {
  HWND top = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  HWND a = make_child(top, 1);
  HWND b = make_child(top, 2);
  EXPECT_EQ(GetFocus(), top);  // activation gave the window the focus
  // Done before the log is narrowed, so that this first move is not part of the expected list.
  SetFocus(a);
  message_log::instance().keep_only({WM_SETFOCUS, WM_KILLFOCUS});
  EXPECT_EQ(SetFocus(b), a);
  // The loser hears first, and each message names the other window in wParam.
  const std::vector<received> expected = {
      {a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b), 0},
      {b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a), 0},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  // The focus is not handed back to a or to the parent: it is simply gone.
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
  EnableWindow(a, FALSE);
  EXPECT_FALSE(IsWindowEnabled(a));
  // EnableWindow returns nonzero if the window was disabled before the call, so this passes when
  // the result is not FALSE.
  EXPECT_FALSE(EnableWindow(a, TRUE) == FALSE);  // it was disabled
}

TEST_F(activation, TheTopBarShowsTheActiveWindowsTitleAndItsOkButton) {
  HWND hwnd = make_top_level(TEXT("Bar title"), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(ce_testing::top_bar_title(), u"Bar title");
  EXPECT_FALSE(ce_testing::top_bar_shows_ok());
  // Without an OK button there is nothing to press, and the call says so.
  EXPECT_FALSE(ce_testing::press_ok_button());
  ce::internal::set_ok_button(hwnd, true);
  EXPECT_TRUE(ce_testing::top_bar_shows_ok());
  message_log::instance().keep_only({WM_COMMAND});
  EXPECT_TRUE(ce_testing::press_ok_button());
  // Gives a queued WM_COMMAND the chance to reach the window before the log is read.
  pump();
  // The press looks like a click on a control with the id IDOK, but lParam is 0 because no control
  // window stands behind it.
  const std::vector<received> expected = {{hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0}};
  EXPECT_EQ(message_log::instance().take(), expected);
  DestroyWindow(hwnd);
  EXPECT_FALSE(ce::internal::has_ok_button(hwnd));  // forgotten with the window
  EXPECT_EQ(ce_testing::top_bar_title(), u"");
}

TEST_F(activation, TheSeamDoesNotWaitForABusyThread) {
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> release{false};
  // The window belongs to the thread that creates it, so this thread is the one that would have to
  // answer messages sent to it.
  std::thread busy([&] {
    hwnd = make_top_level(TEXT("Busy owner"), WS_POPUP | WS_VISIBLE);
    while (!release) std::this_thread::yield();  // never looks at its queue
    DestroyWindow(hwnd);
  });
  while (!hwnd) std::this_thread::yield();
  ce_testing::window_state state;
  // If this sent the owner a message it would never return, since release is set only afterwards.
  // EXPECT rather than ASSERT matters here: leaving the test early would destroy a thread that has
  // not been joined, which ends the process.
  EXPECT_TRUE(ce_testing::describe_window(hwnd, &state));
  EXPECT_EQ(state.title, u"Busy owner");
  release = true;
  busy.join();
}

TEST_F(activation, TheSeamDescribesWindows) {
  HWND hwnd = make_top_level(TEXT("Described"), WS_POPUP | WS_VISIBLE);
  ce_testing::window_state state;
  ASSERT_TRUE(ce_testing::describe_window(hwnd, &state));
  EXPECT_EQ(state.title, u"Described");
  EXPECT_EQ(state.class_name, u"RecordingWindow");
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(state.rect.left, 10);
  // The top edge at 20 plus the height of 50 that make_top_level gives its windows.
  EXPECT_EQ(state.rect.bottom, 70);
  EXPECT_EQ(ce_testing::active_window(), hwnd);
  EXPECT_EQ(ce_testing::top_level_windows().front(), hwnd);
  EXPECT_EQ(ce_testing::display_name(), "headless");
  DestroyWindow(hwnd);
  EXPECT_FALSE(ce_testing::describe_window(hwnd, &state));
}

}  // namespace
}  // namespace window_tests
