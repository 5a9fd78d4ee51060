/*
 * Checks the internal wait that underlies the public calls, with its mix of kernel objects, poll
 * descriptors and pokes from other threads. The result counts objects first and descriptors after
 * them; the last argument decides whether a poke ends the wait.
 */
#include <ce_internal/wait.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <poll.h>
#include <unistd.h>

#include <thread>

namespace {

TEST(WaitCore, ADescriptorBecomingReadableEndsTheWait) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  std::thread writer([&] {
    Sleep(30);
    EXPECT_EQ(write(p[1], "x", 1), 1);
  });
  pollfd fd{p[0], POLLIN, 0};
  // Without objects, the first descriptor has index 0.
  EXPECT_EQ(ce::internal::wait(0, nullptr, false, &fd, 1, 5000, false), WAIT_OBJECT_0);
  EXPECT_TRUE(fd.revents & POLLIN);
  writer.join();
  close(p[0]);
  close(p[1]);
}

TEST(WaitCore, ObjectsComeBeforeDescriptors) {
  HANDLE e = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  pollfd fd{p[0], POLLIN, 0};
  EXPECT_EQ(ce::internal::wait(1, &e, false, &fd, 1, 0, false), WAIT_OBJECT_0);
  ResetEvent(e);
  // With the event reset, the descriptor ends the wait; its index follows the one object, giving
  // 1.
  EXPECT_EQ(ce::internal::wait(1, &e, false, &fd, 1, 0, false), WAIT_OBJECT_0 + 1);
  CloseHandle(e);
  close(p[0]);
  close(p[1]);
}

TEST(WaitCore, APokeEndsOnlyAWaitThatAsksForIt) {
  // Fetched on the thread that will wait, then copied into the threads that poke it.
  auto waker = ce::internal::current_thread_waker();
  std::thread poker([waker] {
    Sleep(30);
    waker->poke();
  });
  EXPECT_EQ(ce::internal::wait(0, nullptr, false, nullptr, 0, 5000, true), WAIT_OBJECT_0);
  poker.join();
  std::thread late_poker([waker] { waker->poke(); });
  // The poke is complete before the wait begins, yet a wait that did not ask for pokes must run
  // its full 80 ms.
  late_poker.join();
  EXPECT_EQ(ce::internal::wait(0, nullptr, false, nullptr, 0, 80, false), WAIT_TIMEOUT);
}

TEST(WaitCore, TimeoutWithoutAnythingToWaitFor) {
  EXPECT_EQ(ce::internal::wait(0, nullptr, false, nullptr, 0, 10, false), WAIT_TIMEOUT);
}

}  // namespace
