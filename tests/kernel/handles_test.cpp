/*
 * Checks how kernel calls treat bad handles, and the small services beside them: last error,
 * permissions, ticks, debug output and wide strings. The parameterised BadHandles suite runs one
 * body over several unusable values. Where state is kept per thread, a test changes it, lets a
 * second thread report its own copy through the CreateThread parameter, and reads that copy after
 * waiting for the thread. Tests that replace the tick source or the permission mask put it back
 * before they end.
 */
#include <ce_internal/handles.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Yields a value that did name an event but no longer does, which differs from a value that was
// made up.
HANDLE closed_handle() {
  HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(h);
  return h;
}

struct bad_handle_case {
  const char* what;
  HANDLE handle;
};

// Lets googletest print the case by its label instead of by its raw bytes.
void PrintTo(const bad_handle_case& c, std::ostream* os) { *os << c.what; }

class BadHandles : public ::testing::TestWithParam<bad_handle_case> {};

TEST_P(BadHandles, EveryKernelCallFailsWithInvalidHandle) {
  const HANDLE h = GetParam().handle;
  // Clearing the error first proves that the following call set it, not an earlier one.
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  // An invalid handle has to fail at once even without a time limit; otherwise the test would hang
  // here.
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(h));
  EXPECT_FALSE(ResetEvent(h));
  EXPECT_FALSE(ReleaseMutex(h));
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(h, &code));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

INSTANTIATE_TEST_SUITE_P(Kernel, BadHandles,
                         ::testing::Values(bad_handle_case{"null", nullptr},
                                           bad_handle_case{"invalid", INVALID_HANDLE_VALUE},
                                           bad_handle_case{"closed", closed_handle()},
                                           bad_handle_case{"unknown", reinterpret_cast<HANDLE>(0x1234)},
                                           bad_handle_case{"thread id", reinterpret_cast<HANDLE>(uintptr_t{GetCurrentThreadId()})}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // Test names may not contain spaces, so "thread id" becomes
                           // "thread_id".
                           for (char& c : name) if (c == ' ') c = '_';
                           return name;
                         });

TEST(Handles, EventOfAnotherKindIsNotAThread) {
  // The handle is valid here; it is the kind of object that makes the call fail.
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(e, &code));
  CloseHandle(e);
}

TEST(Handles, ValuesLieAboveEveryThreadId) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(ce::internal::is_kernel_handle_value(e));
  EXPECT_FALSE(ce::internal::is_kernel_handle_value(reinterpret_cast<HANDLE>(uintptr_t{GetCurrentThreadId()})));
  EXPECT_GT(reinterpret_cast<uintptr_t>(e), uintptr_t{4194304});  // the largest Linux pid_max
  CloseHandle(e);
}

TEST(Handles, CloseReleasesTheTableEntry) {
  // Counted relative to the start, because other code may hold handles open already.
  const size_t before = ce_testing::open_handle_count();
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(ce_testing::open_handle_count(), before + 1);
  CloseHandle(e);
  EXPECT_EQ(ce_testing::open_handle_count(), before);
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(42);
  // Starts at 1 so that the 0 expected below can only come from the new thread, whose last error
  // starts clear.
  DWORD seen_there = 1;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        *static_cast<DWORD*>(p) = GetLastError();
        // Must not reach the creating thread, which still expects its own 42 afterwards.
        SetLastError(7);
        return 0;
      },
      &seen_there, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(seen_there, 0u);
  EXPECT_EQ(GetLastError(), 42u);
}

TEST(Permissions, SetReturnsThePreviousMaskOfTheCallingThread) {
  const DWORD original = GetCurrentPermissions();
  EXPECT_EQ(SetProcPermissions(0xFFFFFFFF), original);
  EXPECT_EQ(GetCurrentPermissions(), 0xFFFFFFFFu);
  // The new thread is expected to report the original mask, not the full one its creator has just
  // set.
  DWORD other_thread_mask = 0;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        *static_cast<DWORD*>(p) = GetCurrentPermissions();
        return 0;
      },
      &other_thread_mask, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(other_thread_mask, original);
  EXPECT_EQ(SetProcPermissions(original), 0xFFFFFFFFu);
}

TEST(Ticks, FakeSourceReplacesTheClockAndWrapsAsGiven) {
  DWORD fake = 0xFFFFFF00u;
  // The lambda captures fake by reference, so later changes to it move the clock. The source has
  // to be removed before fake goes out of scope.
  ce_testing::set_tick_source([&] { return fake; });
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  fake += 0x1000;  // wraps
  // 0xFFFFFF00 + 0x1000 is 0x100000F00, of which 32 bits keep 0xF00.
  EXPECT_EQ(GetTickCount(), 0xF00u);
  ce_testing::set_tick_source(nullptr);
  const DWORD a = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - a, 19u);
}

TEST(DebugOutput, CaptureSeesTracesAndAssertionReports) {
  ce_testing::debug_capture capture;
  OutputDebugStringW(u"Main dialog creation failed!\n");
  ce_debug_report_assert("Thread", 30, nullptr);
  ce_debug_report_assert("Orvantis.cpp", 22, "((HRESULT)(hRes) >= 0)");
  ce_debug_trace("Invalid message map ID (%i)\n", 3);
  // Captured lines come without their newline, and a null expression leaves out the colon and the
  // text after it.
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Main dialog creation failed!");
  EXPECT_EQ(lines[1], "Thread(30) : Assertion failed");
  EXPECT_EQ(lines[2], "Orvantis.cpp(22) : Assertion failed: ((HRESULT)(hRes) >= 0)");
  EXPECT_EQ(lines[3], "Invalid message map ID (3)");
}

TEST(WideStrings, CompareAndCopy) {
  EXPECT_EQ(wcslen(u"Orvantis"), 8u);
  EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
  EXPECT_LT(wcscmp(u"ABC", u"abc"), 0);
  EXPECT_EQ(_wcsicmp(u"Foo.exe", u"FOO.EXE"), 0);
  // wcsncpy fills the rest of the buffer with zeros: "ab" in five units leaves indices 2 to 4
  // zero, so the last one can be checked.
  WCHAR buffer[5];
  wcsncpy(buffer, u"ab", 5);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  EXPECT_EQ(buffer[4], 0);
}

}  // namespace
