// The single-instance step: the lock of a first launch, the hand-over to a running copy's window, and the
// failures of the lock.
#include "app_test_support.h"

#include "string_module.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using app_test::string_module;

// Holds a copy of the text, because the data of WM_COPYDATA may be read only while the message is
// being handled.
struct copy_data_record {
  ULONG_PTR dwData;
  DWORD cbData;
  std::u16string text;
};
// Global because the window procedure has no other way to reach the test; cleared before each
// launch.
std::vector<copy_data_record> received;

LRESULT CALLBACK running_copy_proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COPYDATA) {
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    received.push_back({data->dwData, data->cbData, static_cast<const WCHAR*>(data->lpData)});
    return 0;
  }
  return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// A top-level window with the application's title: to the single-instance step, the running copy.
HWND make_running_copy_window(LPCWSTR title) {
  // The static registers the class once per process; a second registration under the same name
  // would fail.
  static const ATOM registered = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = running_copy_proc;
    wc.lpszClassName = u"RunningCopyForTests";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(0, registered);
  return ::CreateWindowExW(0, u"RunningCopyForTests", title, WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
}

// One test rather than several, because each phase needs the lock that the first call leaves held:
// first the launch that takes it, then launches that find a window, last a launch that finds none.
TEST(SingleInstance, FirstLaunchKeepsTheLockAndLaterLaunchesHandOverToTheRunningWindow) {
  const std::u16string name = string_module::unique("OrvantisTest-lock");
  string_module module(IDS_APP_NAME, name);
  ASSERT_NE(nullptr, module.get());
  EXPECT_EQ(S_OK, COrvantisDialog::ActivatePreviousInstance(module.get(), u"first"));
  HANDLE probe = ::CreateMutexW(NULL, FALSE, name.c_str());
  // CreateMutexW succeeds on an existing name too, so only the last error tells. It has to be read
  // before another call can change it.
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError());
  ::CloseHandle(probe);
  EXPECT_EQ(name, COrvantisDialog::GetWndClassInfo().m_szAutoName);
  // An address comparison: the class name must point into the record's own buffer, not at a copy.
  EXPECT_EQ(COrvantisDialog::GetWndClassInfo().m_szAutoName, COrvantisDialog::GetWndClassInfo().m_wc.lpszClassName);

  HWND running = make_running_copy_window(name.c_str());
  ASSERT_NE(nullptr, running);
  received.clear();
  const struct {
    LPCWSTR command_line;
    std::vector<std::u16string> texts_sent;
    // Sizes are in bytes with the terminator: "abc" is 4 units of 2 bytes, so 8. An empty or null
    // command line sends nothing, yet the running window still comes to the front.
    std::vector<DWORD> sizes_sent;
  } launches[] = {{u"abc", {u"abc"}, {8}}, {u"", {}, {}}, {NULL, {}, {}}, {u"a b", {u"a b"}, {8}}};
  for (const auto& launch : launches) {
    received.clear();
    ::SetForegroundWindow(NULL);
    EXPECT_EQ(S_FALSE, COrvantisDialog::ActivatePreviousInstance(module.get(), launch.command_line));
    std::vector<std::u16string> texts;
    std::vector<DWORD> sizes;
    for (const copy_data_record& r : received) {
      EXPECT_EQ(0u, r.dwData);
      texts.push_back(r.text);
      sizes.push_back(r.cbData);
    }
    EXPECT_EQ(launch.texts_sent, texts);
    EXPECT_EQ(launch.sizes_sent, sizes);
    // The foreground was cleared before the call, so this launch and not an earlier one brought
    // the window up.
    EXPECT_EQ(running, ::GetForegroundWindow());
  }
  ::DestroyWindow(running);

  // With the lock taken and no window, 25 tries 100 ms apart, then this launch starts as a further copy.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(S_OK, COrvantisDialog::ActivatePreviousInstance(module.get(), u"abc"));
  // 25 tries at 100 ms come to about 2500 ms; the bound lies one interval lower.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
}

TEST(SingleInstance, NameHeldByAnotherKindOfObjectIsAnInvalidArgument) {
  const std::u16string name = string_module::unique("OrvantisTest-event");
  string_module module(IDS_APP_NAME, name);
  ASSERT_NE(nullptr, module.get());
  // Named events and mutexes share one namespace, so the mutex of the same name cannot be created
  // while this event is open.
  HANDLE event = ::CreateEventW(NULL, TRUE, FALSE, name.c_str());
  ASSERT_NE(nullptr, event);
  EXPECT_EQ(E_INVALIDARG, COrvantisDialog::ActivatePreviousInstance(module.get(), u""));
  ::CloseHandle(event);
}

TEST(SingleInstance, ModuleWithoutAnApplicationNameFails) {
  // The string gets id 160. String resources are stored in blocks of sixteen, so the block that
  // would hold 128 is absent altogether.
  string_module module(IDS_APP_NAME + 32, u"not the name");
  ASSERT_NE(nullptr, module.get());
  ce_testing::debug_capture capture;
  EXPECT_EQ(E_FAIL, COrvantisDialog::ActivatePreviousInstance(module.get(), u"abc"));
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Assertion failed: ::LoadStringW("));
#endif
}

TEST(SingleInstance, ClassRecordStartsAsTheFrameRecordOfTheDialog) {
  const WTL::CFrameWndClassInfo& info = COrvantisDialog::GetWndClassInfo();
  // Same address on both calls: the record is shared, and what one caller changes in it the next
  // one sees.
  EXPECT_EQ(&info, &COrvantisDialog::GetWndClassInfo());
  EXPECT_EQ(0u, info.m_wc.style);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(COrvantisDialog::StartDialogProc), info.m_wc.lpfnWndProc);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(0x40000006), info.m_wc.hbrBackground);
  EXPECT_EQ(nullptr, info.m_lpszOrigName);
  EXPECT_EQ(MAKEINTRESOURCEW(0x7F00), info.m_lpszCursorID);
  EXPECT_TRUE(info.m_bSystemCursor);
  // The value of IDR_MAINFRAME, which is also that of IDS_APP_NAME.
  EXPECT_EQ(128u, info.m_uCommonResourceID);
}

}  // namespace
