/*
 * Checks events and the wait functions on unnamed objects within one process. A typical test
 * creates an event, hands it to a handle_closer and reads its state with zero-timeout waits, which
 * return at once; on an auto-reset event such a wait also consumes the signal. Tests that need a
 * blocked waiter use std::thread and order the steps with short sleeps.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

namespace {

// Closes the handle when the test's scope ends, including when a failed ASSERT returns early.
struct handle_closer {
  HANDLE h;
  ~handle_closer() { CloseHandle(h); }
};

TEST(Events, ManualResetStaysSignalledUntilReset) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handle_closer c{e};
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(EventModify(e, EVENT_SET));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(EventModify(e, EVENT_RESET));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
}

TEST(Events, AutoResetReleasesOneWaitThenResets) {
  HANDLE e = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  handle_closer c{e};
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  SetEvent(e);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
}

TEST(Events, SetFromAnotherThreadWakesAnInfiniteWait) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handle_closer c{e};
  // If the set happens to run before the wait starts, the manual-reset event is still signalled
  // and the wait succeeds.
  std::thread setter([e] {
    Sleep(30);
    SetEvent(e);
  });
  EXPECT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0);
  setter.join();
}

TEST(Events, AutoResetEventWakesExactlyOneOfTwoWaiters) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  handle_closer c{e};
  std::atomic<int> woken{0};
  auto waiter = [&] {
    // The 2000 ms limit must outlast the sleeps below (50 + 200 ms), or the second waiter would
    // time out before the second SetEvent.
    if (WaitForSingleObject(e, 2000) == WAIT_OBJECT_0) ++woken;
  };
  std::thread a(waiter), b(waiter);
  Sleep(50);
  SetEvent(e);
  // Leaves time for a wrongly released second waiter to show up in the count.
  Sleep(200);
  EXPECT_EQ(woken.load(), 1);
  SetEvent(e);
  a.join();
  b.join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(Events, UnknownModifyCodeFails) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handle_closer c{e};
  EXPECT_FALSE(EventModify(e, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Events, PulseLeavesTheEventReset) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handle_closer c{e};
  EXPECT_TRUE(PulseEvent(e));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
}

TEST(Waits, WaitForMultipleReturnsTheFirstSignalledOrAll) {
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE b = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  handle_closer ca{a}, cb{b};
  HANDLE both[] = {a, b};
  // Only b is signalled, so the wait for one reports index 1 while the wait for both times out.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
}

TEST(Waits, TimeoutWaitsAboutAsLongAsAsked) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handle_closer c{e};
  const DWORD before = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(e, 60), WAIT_TIMEOUT);
  // The unsigned difference stays right if the tick count wraps in between; 59 allows for the
  // rounding of a 60 ms wait.
  EXPECT_GE(GetTickCount() - before, 59u);
}

}  // namespace
