/*
 * Checks threads and mutexes through their handles: when a thread handle becomes signalled, which
 * exit code and id it gives, and who may take or release a mutex. Threads that must stay alive for
 * a while block in wait_for_event until the test sets the event passed as their parameter. Results
 * come back through exit codes or static variables, which are read after the thread has ended or
 * polled as atomics. The failure tests arm a one-time fault and then show that the following call
 * works again.
 */
#include <ce_internal/handles.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace {

DWORD WINAPI return_seven(LPVOID) { return 7; }

// Keeps the thread alive until the caller sets the event passed as p; the caller may close that
// event only after the thread has finished with it.
DWORD WINAPI wait_for_event(LPVOID p) {
  WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
  return 3;
}

TEST(Threads, HandleIsSignalledOnceTheThreadEndedAndForEver) {
  DWORD tid = 0;
  HANDLE t = CreateThread(nullptr, 0, return_seven, nullptr, 0, &tid);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(tid, 0u);
  EXPECT_NE(tid, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(t);
}

TEST(Threads, RunningThreadIsStillActiveAndTimesOut) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, wait_for_event, go, 0, nullptr);
  DWORD code = 0;
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  // While the thread runs, the call succeeds and gives STILL_ACTIVE in place of an exit code.
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  CloseHandle(t);
  CloseHandle(go);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning) {
  // Static because the thread is no longer tied to a handle and could outlast this test if it is
  // slow.
  static std::atomic<bool> finished{false};
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
        finished = true;
        return 0;
      },
      go, 0, nullptr);
  EXPECT_TRUE(CloseHandle(t));
  SetEvent(go);
  // With the handle closed there is nothing to wait on, so the flag is polled for up to 500 × 10
  // ms, about five seconds.
  for (int i = 0; i < 500 && !finished; ++i) Sleep(10);
  EXPECT_TRUE(finished);
  CloseHandle(go);
}

TEST(Threads, ReportedIdIsTheThreadsOwn) {
  static DWORD seen = 0;
  DWORD tid = 0;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        seen = GetCurrentThreadId();
        return 0;
      },
      nullptr, 0, &tid);
  // The wait comes before seen is read, which makes the plain static variable sufficient.
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(seen, tid);
}

TEST(Threads, InjectedFailureGivesANullHandleAndNoThread) {
  ce_testing::fail_next_create_thread();
  static std::atomic<bool> ran{false};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        ran = true;
        return 0;
      },
      nullptr, 0, nullptr);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  // Gives a thread that was started by mistake time to set ran.
  Sleep(20);
  EXPECT_FALSE(ran);
  HANDLE next = CreateThread(nullptr, 0, return_seven, nullptr, 0, nullptr);
  EXPECT_NE(next, nullptr);
  WaitForSingleObject(next, INFINITE);
  CloseHandle(next);
}

TEST(Threads, InjectedEventFailureGivesNull) {
  ce_testing::fail_next_create_event();
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr);
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_NE(e, nullptr);
  CloseHandle(e);
}

TEST(Mutexes, OwnerMayTakeItAgainOthersWait) {
  // Created as owned, so the wait below takes it a second time. Two releases then succeed, and the
  // third fails because the thread no longer owns it.
  HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // recursive
  // Static, so that the lambda needs no capture and can convert to a thread function pointer.
  static HANDLE shared;
  shared = m;
  // The wait's result becomes the thread's exit code, which is how the test learns whether another
  // thread got the mutex.
  auto try_take = [](LPVOID) -> DWORD { return WaitForSingleObject(shared, 0); };
  HANDLE t = CreateThread(nullptr, 0, try_take, nullptr, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  EXPECT_EQ(code, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  // The same attempt from a new thread succeeds now that both levels have been released.
  t = CreateThread(nullptr, 0, try_take, nullptr, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  CloseHandle(m);
}

}  // namespace

namespace {

TEST(Threads, AnEndedThreadsHandleNamesNoThreadAnyMore) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, wait_for_event, go, 0, nullptr);
  DWORD tid = 0;
  // The thread is still blocked on the event here, so its handle must lead to a live id.
  EXPECT_TRUE(ce::internal::thread_id_of_handle(t, &tid));
  EXPECT_NE(tid, 0u);
  SetEvent(go);
  WaitForSingleObject(t, INFINITE);
  // Its id may be reused at once: the handle must not lead to whoever has it now.
  EXPECT_FALSE(ce::internal::thread_id_of_handle(t, &tid));
  CloseHandle(t);
  CloseHandle(go);
}

}  // namespace
