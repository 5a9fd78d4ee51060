// The application run: the exit code of each way out, the save that only OK and "Done" make, a quit that no
// close path posted, and a main dialog that cannot be made.
#include "app_test_support.h"

#include "string_module.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

namespace {

const WCHAR kTitle[] = u"Orvantis";

// This process's main window: other processes may show windows of the same title.
HWND find_own_main_window() {
  HWND hWnd = ::FindWindowW(NULL, kTitle);
  // Stays 0 when the lookup fails, and 0 never equals the current process id, so such a window is
  // turned down.
  DWORD process = 0;
  if (hWnd != NULL) ::GetWindowThreadProcessId(hWnd, &process);
  return process == ::GetCurrentProcessId() ? hWnd : NULL;
}

HWND wait_for_main_window() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND hWnd = find_own_main_window()) return hWnd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return NULL;
}

// Runs AppRun on this thread while another thread acts on the main window once it exists.
int run_and(const std::function<void(HWND)>& act) {
  // Taken before the helper thread starts: inside the lambda the same call would name the helper,
  // and the quit would miss the thread that runs AppRun.
  const DWORD ui_thread = ::GetCurrentThreadId();
  std::thread user([&] {
    HWND hWnd = wait_for_main_window();
    EXPECT_NE(nullptr, hWnd);
    if (hWnd) {
      // Runs on the helper thread. If the wait times out, the other branch posts a quit instead,
      // so that AppRun can return and the join below is reached.
      act(hWnd);
    } else {
      ::PostThreadMessageW(ui_thread, WM_QUIT, static_cast<WPARAM>(-1), 0);
    }
  });
  WCHAR commandLine[] = u"";
  const int code = COrvantisDialog::AppRun(commandLine, SW_SHOW);
  user.join();
  return code;
}

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::use_private_registry();
    app_test::prepare_module();
  }
  // Checked after each test: a loop or window left behind would be picked up by the next run in
  // the same process.
  void TearDown() override {
    EXPECT_EQ(nullptr, _Module.GetMessageLoop());
    EXPECT_EQ(nullptr, find_own_main_window());
  }
};

struct way_out {
  const char* name;
  UINT message;
  WPARAM wParam;
  int exit_code;
  bool saved;
};

// GoogleTest prints this name for a failing case instead of the raw bytes of the struct.
void PrintTo(const way_out& c, std::ostream* os) { *os << c.name; }

class WaysOut : public AppRun, public ::testing::WithParamInterface<way_out> {};

TEST_P(WaysOut, EndTheRunWithTheirCodeAndSaveOnlyOnOkOrDone) {
  const way_out& w = GetParam();
  // Posted, not sent, so the message passes through AppRun's own loop. SetUp emptied the registry
  // store, so a key found afterwards comes from this run.
  EXPECT_EQ(w.exit_code, run_and([&](HWND hWnd) { ::PostMessageW(hWnd, w.message, w.wParam, 0); }));
  EXPECT_EQ(w.saved, app_test::app_key_exists());
}

INSTANTIATE_TEST_SUITE_P(Commands, WaysOut,
                         ::testing::Values(way_out{"ok", WM_COMMAND, MAKEWPARAM(IDOK, 0), 1, true},
                                           way_out{"cancel", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 2, false},
                                           way_out{"done", WM_COMMAND, MAKEWPARAM(IDM_DONE, 0), 1, true},
                                           way_out{"soft_cancel", WM_COMMAND, MAKEWPARAM(IDM_CANCEL, 0), 2, false},
                                           way_out{"close", WM_CLOSE, 0, 2, false}),
                         [](const ::testing::TestParamInfo<way_out>& info) { return std::string(info.param.name); });

// Both runs share one store, because it is emptied only in SetUp; the second save therefore meets
// the key left by the first.
TEST_F(AppRun, SaveOpensAnExistingKeyAgain) {
  EXPECT_EQ(1, run_and([](HWND hWnd) { ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDM_DONE, 0), 0); }));
  EXPECT_EQ(1, run_and([](HWND hWnd) { ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0); }));
  EXPECT_TRUE(app_test::app_key_exists());
}

TEST_F(AppRun, QuitThatNoClosePathPostedStillDestroysTheWindowFirst) {
  const DWORD ui_thread = ::GetCurrentThreadId();
  // The quit goes to the thread and no window sees it. Code 9 differs from the 1 and 2 of the
  // close paths, and TearDown checks that the window is gone.
  EXPECT_EQ(9, run_and([&](HWND) { ::PostThreadMessageW(ui_thread, WM_QUIT, 9, 0); }));
  EXPECT_FALSE(app_test::app_key_exists());
}

TEST_F(AppRun, DialogThatCannotBeMadeEndsWithZeroAndNoLoop) {
  // This module holds the application name but no dialog template, so the run gets as far as
  // creating the dialog and fails there.
  app_test::string_module without_dialog(IDS_APP_NAME, u"no dialog here");
  ASSERT_NE(nullptr, without_dialog.get());
  ATL::_AtlBaseModule.SetInstances(without_dialog.get());
  ce_testing::debug_capture capture;
  WCHAR commandLine[] = u"";
  const int code = COrvantisDialog::AppRun(commandLine, SW_SHOW);
  // Must be put back by hand: prepare_module runs its set-up once per process and would not repair
  // it for later tests.
  ATL::_AtlBaseModule.SetInstances(::GetModuleHandleW(NULL));
  EXPECT_EQ(0, code);
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Main dialog creation failed!\n"));
#endif
}

}  // namespace
