/*
 * Exercises a thread's message queue: posting, filtering, waiting, painting, quitting, and waking
 * on file descriptors. Messages are read on the test thread, which also creates the windows,
 * because a window's posts go to the queue of the thread that made it. Where another thread posts,
 * it is a short-lived std::thread that gets the handle by value and is joined inside the test.
 * Several tests call ValidateRect first, so that no WM_PAINT can mix with the messages they
 * expect. The descriptor tests use pipes, whose handlers run inside GetMessageW or PeekMessageW on
 * the reading thread.
 */
#include "test_windows.h"

#include <ce_internal/message_wait.h>

#include <poll.h>
#include <unistd.h>

#include <thread>

namespace window_tests {
namespace {

using message_queue = window_test;

TEST_F(message_queue, PostFromAnotherThreadArrivesInOrderAndQuitComesAfterThem) {
  HWND hwnd = make_top_level();
  ValidateRect(hwnd, nullptr);
  std::thread poster([hwnd] {
    for (WPARAM i = 0; i < 3; ++i) EXPECT_TRUE(PostMessageW(hwnd, WM_USER, i, 0));
  });
  // Joining here fixes the order: posts 0 to 2 are queued before the quit request and before the
  // fourth post.
  poster.join();
  PostQuitMessage(7);
  ASSERT_TRUE(PostMessageW(hwnd, WM_USER, 3, 0));  // posted after the quit request, still comes before it
  MSG m;
  for (WPARAM i = 0; i < 4; ++i) {
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(m.wParam, i);
  }
  // GetMessageW returns FALSE for WM_QUIT alone, and wParam then carries the exit code given to
  // PostQuitMessage, here 7.
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // the quit request is used up
}

TEST_F(message_queue, GetMessageWaitsForAPostFromAnotherThread) {
  HWND hwnd = make_top_level();
  ValidateRect(hwnd, nullptr);
  std::thread poster([hwnd] {
    // The delay lets GetMessageW block before the post comes. If the post wins the race, the test
    // still passes, as the message is then already queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageW(hwnd, WM_USER + 5, 1, 2);
  });
  MSG m;
  ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  poster.join();
}

TEST_F(message_queue, PostToAWindowThatIsGoneFails) {
  HWND hwnd = make_top_level();
  DestroyWindow(hwnd);
  // The second target holds this process's id in its upper half and a low half that belongs to no
  // window made here, so it must be refused although it looks local. The shift binds tighter than
  // the bitwise or.
  for (HWND target : {hwnd, reinterpret_cast<HWND>(static_cast<uintptr_t>(GetCurrentProcessId()) << 32 | 0x7FFFFFF0u)}) {
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(target, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // A send to such a handle must come back at once with 0 instead of waiting for an answer.
    EXPECT_EQ(SendMessageW(target, WM_USER, 0, 0), 0);
  }
}

TEST_F(message_queue, PeekWithAndWithoutRemoval) {
  HWND hwnd = make_top_level();
  ValidateRect(hwnd, nullptr);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));  // a range skips the first
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  // The message skipped by the range filter kept its place and is still there to be read.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(message_queue, GetMessageRefusesAFilterWindowThatDoesNotExist) {
  HWND hwnd = make_top_level();
  DestroyWindow(hwnd);
  MSG m;
  SetLastError(0);
  // The error result is -1, not FALSE, so a loop that only tests for nonzero would take it for a
  // message.
  EXPECT_EQ(GetMessageW(&m, hwnd, 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(message_queue, ThreadMessagesAndDispatch) {
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // as on the device, a thread has a queue once it asks for one
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 4, 5));
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0u, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  // A message posted to a thread has no window, so DispatchMessageW would have no procedure to
  // call for it.
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, 4u);

  HWND hwnd = make_top_level();
  // This also empties the log, so the messages of the window's creation do not count below.
  message_log::instance().keep_only({WM_USER + 4});
  PostMessageW(hwnd, WM_USER + 4, 8, 9);
  ASSERT_TRUE(PeekMessageW(&m, hwnd, WM_USER + 4, WM_USER + 4, PM_REMOVE));
  DispatchMessageW(&m);
  const std::vector<received> expected = {{hwnd, WM_USER + 4, 8, 9}};
  EXPECT_EQ(message_log::instance().take(), expected);
}

TEST_F(message_queue, TranslateTurnsPrintableKeysIntoCharacters) {
  HWND hwnd = make_top_level();
  ValidateRect(hwnd, nullptr);
  struct row {
    WPARAM key;
    WPARAM ch;  // 0: none
  };
  // No shift key is down, so the key 'A' gives 'a'. Return gives a carriage return, while the
  // arrow and shift keys give no character.
  const row rows[] = {{'A', 'a'}, {'7', '7'}, {VK_SPACE, ' '}, {VK_RETURN, '\r'}, {VK_LEFT, 0}, {VK_SHIFT, 0}};
  for (const auto& r : rows) {
    // The key message is built by hand and never queued. TranslateMessage leaves it alone and
    // posts a separate WM_CHAR, which the peek then fetches; the repeat count in lParam is 1.
    MSG key{hwnd, WM_KEYDOWN, r.key, 1, 0, {0, 0}};
    TranslateMessage(&key);
    MSG m;
    const bool got = PeekMessageW(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(got, r.ch != 0) << r.key;
    if (got) {
      EXPECT_EQ(m.wParam, r.ch);
    }
  }
}

TEST_F(message_queue, PaintComesWhenTheQueueIsOtherwiseEmpty) {
  // The window is visible and not validated, so a paint is due from the start; the posted message
  // must still be read first.
  HWND hwnd = make_top_level(TEXT(""), WS_POPUP | WS_VISIBLE);
  PostMessageW(hwnd, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&m);  // the default painting validates it
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  InvalidateRect(hwnd, nullptr, FALSE);
  // WM_PAINT stays due until the window is validated or hidden, so peeking at it settles nothing.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  ShowWindow(hwnd, SW_HIDE);  // hidden windows are not painted
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(message_queue, ARegisteredDescriptorWakesGetMessageAndItsHandlerRunsOnThisThread) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const DWORD me = GetCurrentThreadId();
  bool handled = false;
  // The handler must read the byte, or the pipe would stay readable. It takes itself off the list
  // while it is running, and its quit request is what lets GetMessageW return, since a ready
  // descriptor is not a message.
  ce::internal::add_message_wait_fd(fds[0], POLLIN, [&](short revents) {
    EXPECT_TRUE(revents & POLLIN);
    EXPECT_EQ(GetCurrentThreadId(), me);
    char c;
    EXPECT_EQ(read(fds[0], &c, 1), 1);
    handled = true;
    ce::internal::remove_message_wait_fd(fds[0]);
    PostQuitMessage(3);
  });
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(fds[1], "x", 1), 1);
  });
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
  EXPECT_TRUE(handled);
  // The writer uses fds[1] by reference, so it has to finish before the descriptors are closed.
  writer.join();
  close(fds[0]);
  close(fds[1]);
}

TEST_F(message_queue, PeekPollsTheDescriptorsWithoutBlocking) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  ce::internal::add_message_wait_fd(fds[0], POLLIN, [&](short) {
    char c;
    // The pipe is in blocking mode, so a call without data would hang here; the handler may run
    // only when poll reports input.
    if (read(fds[0], &c, 1) == 1) ++calls;
  });
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // The result is still FALSE: the handler ran inside the peek, but it queued no message.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(calls, 1);
  ce::internal::remove_message_wait_fd(fds[0]);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(message_queue, AFullQueueRefusesFurtherPosts) {
  HWND hwnd = make_top_level();
  // Counts accepted posts only, as the loop ends at the first refusal: 10000 succeed and the next
  // one fails. The limit of 20000 keeps the loop finite if no post is refused.
  int posted = 0;
  while (PostMessageW(hwnd, WM_USER, 0, 0) && posted < 20000) ++posted;
  EXPECT_EQ(posted, 10000);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  pump();
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER, 0, 0));  // room again once read
}

TEST_F(message_queue, WaitMessageReturnsWhenSomethingArrives) {
  HWND hwnd = make_top_level();
  ValidateRect(hwnd, nullptr);
  // Anything already waiting could let WaitMessage return early, so the queue is emptied first.
  pump();
  std::thread poster([hwnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageW(hwnd, WM_USER + 6, 0, 0);
  });
  EXPECT_TRUE(WaitMessage());
  poster.join();
  MSG m;
  // WaitMessage only reports the arrival; the message is still queued and has to be fetched.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 6));
}

TEST_F(message_queue, AWindowFilterTakesOnlyThatWindowsMessages) {
  HWND a = make_top_level();
  HWND b = make_top_level();
  PostMessageW(a, WM_USER, 1, 0);
  PostMessageW(b, WM_USER, 2, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 3, 0);
  MSG m;
  // The message for window a is ahead in the queue, but the filter passes over it and leaves it
  // for the last peek.
  ASSERT_TRUE(PeekMessageW(&m, b, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), WM_USER, WM_USER, PM_REMOVE));  // thread messages only
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&m, b, WM_USER, WM_USER, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
}

TEST_F(message_queue, ADescriptorThatIsNotOpenIsDroppedAfterItsHandlerHeardOfIt) {
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);  // the thread's own descriptors exist before the number is freed
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  close(fds[0]);
  int calls = 0;
  short seen = 0;
  // Both ends are closed, so poll answers POLLNVAL for this number. The first peek passes that to
  // the handler and drops the entry, so the second peek makes no call and the count stays at 1.
  ce::internal::add_message_wait_fd(fds[0], POLLIN, [&](short revents) {
    ++calls;
    seen = revents;
  });
  PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
  PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seen & POLLNVAL);
}

}  // namespace
}  // namespace window_tests
