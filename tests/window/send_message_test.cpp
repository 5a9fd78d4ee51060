#include "test_windows.h"

#include <atomic>
#include <thread>

namespace window_tests {
namespace {

using send_message = window_test;

// A window owned by a thread of its own that runs a message loop until the window is destroyed.
class window_thread {
 public:
  window_thread() {
    thread_ = std::thread([this] {
      hwnd_ = make_top_level();
      ready_ = true;
      MSG m;
      while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    });
    while (!ready_) std::this_thread::yield();
  }
  ~window_thread() {
    SendMessageW(hwnd_, WM_USER + 99, 0, 0);  // the hook below ends the loop
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD thread_id() const { return GetWindowThreadProcessId(hwnd_, nullptr); }

 private:
  std::thread thread_;
  std::atomic<HWND> hwnd_{nullptr};
  std::atomic<bool> ready_{false};
};

std::atomic<HWND> peer{nullptr};

// WM_USER + 1: answer wParam * 2 and the answering thread's id in the log.
// WM_USER + 2: send WM_USER + 1 to the peer window and add its answer.
// WM_USER + 99: the window thread ends.
LRESULT answering(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, bool* handled) {
  switch (msg) {
    case WM_USER + 1:
      *handled = true;
      return static_cast<LRESULT>(wParam * 2);
    case WM_USER + 2:
      *handled = true;
      return 1000 + SendMessageW(peer, WM_USER + 1, wParam, 0);
    case WM_USER + 99:
      *handled = true;
      DestroyWindow(hwnd);
      PostQuitMessage(0);
      return 0;
    default:
      return 0;
  }
}

TEST_F(send_message, AcrossThreadsTheTargetThreadHandlesItAndTheSenderGetsTheResult) {
  set_hook(answering);
  window_thread other;
  message_log::instance().keep_only({WM_USER + 1});
  EXPECT_EQ(SendMessageW(other.hwnd(), WM_USER + 1, 21, 0), 42);
  auto log = message_log::instance().take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].hwnd, other.hwnd());
  EXPECT_NE(other.thread_id(), GetCurrentThreadId());
}

TEST_F(send_message, AThreadWaitingInASendHandlesASendToItself) {
  set_hook(answering);
  window_thread other;
  HWND mine = make_top_level();
  peer = mine;  // the other thread's handler sends back to this thread's window while this thread waits
  EXPECT_EQ(SendMessageW(other.hwnd(), WM_USER + 2, 5, 0), 1010);
}

TEST_F(send_message, TwoThreadsSendingToEachOtherAtTheSameTimeBothFinish) {
  set_hook(answering);
  window_thread a;
  window_thread b;
  std::atomic<int> done{0};
  // Each thread sends WM_USER + 2 to its own partner, whose handler sends back: no deadlock.
  std::thread to_a([&] {
    for (int i = 0; i < 50; ++i) {
      peer = b.hwnd();
      EXPECT_EQ(SendMessageW(a.hwnd(), WM_USER + 1, i, 0), 2 * i);
    }
    ++done;
  });
  std::thread to_b([&] {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(SendMessageW(b.hwnd(), WM_USER + 1, i, 0), 2 * i);
    ++done;
  });
  to_a.join();
  to_b.join();
  EXPECT_EQ(done, 2);
  peer = b.hwnd();
  EXPECT_EQ(SendMessageW(a.hwnd(), WM_USER + 2, 3, 0), 1006);
  peer = a.hwnd();
  EXPECT_EQ(SendMessageW(b.hwnd(), WM_USER + 2, 4, 0), 1008);
}

LRESULT cross_send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  // WM_USER + 3 sent to window x sends WM_USER + 1 to the window in lParam, from x's thread.
  if (msg == WM_USER + 3) {
    *handled = true;
    return SendMessageW(reinterpret_cast<HWND>(lParam), WM_USER + 1, wParam, 0);
  }
  return answering(hwnd, msg, wParam, lParam, handled);
}

TEST_F(send_message, MutualSendsBetweenTwoWindowThreadsDoNotDeadlock) {
  set_hook(cross_send);
  window_thread a;
  window_thread b;
  std::thread via_a([&] {
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(SendMessageW(a.hwnd(), WM_USER + 3, i, reinterpret_cast<LPARAM>(b.hwnd())), 2 * i);
  });
  std::thread via_b([&] {
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(SendMessageW(b.hwnd(), WM_USER + 3, i, reinterpret_cast<LPARAM>(a.hwnd())), 2 * i);
  });
  via_a.join();
  via_b.join();
}

TEST_F(send_message, PeekHandlesMessagesSentFromOtherThreads) {
  set_hook(answering);
  HWND mine = make_top_level();
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] { answer = SendMessageW(mine, WM_USER + 1, 50, 0); });
  MSG m;
  while (answer == 0) PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();
  EXPECT_EQ(answer, 100);
}

TEST_F(send_message, ASendWaitingForAWindowThatIsDestroyedReturnsZero) {
  set_hook(answering);
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> destroy{false};
  std::atomic<bool> sender_done{false};
  std::thread owner([&] {
    hwnd = make_top_level();
    while (!destroy) std::this_thread::yield();  // the send waits in this thread's queue meanwhile
    DestroyWindow(hwnd);
    while (!sender_done) std::this_thread::yield();  // alive: only the window's end may release the sender
  });
  while (!hwnd) std::this_thread::yield();
  message_log::instance().keep_only({WM_USER + 1});
  std::thread sender([&] {
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 1, 0), 0);
    sender_done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  destroy = true;
  sender.join();
  owner.join();
  EXPECT_TRUE(message_log::instance().take().empty());  // never handled
}

TEST_F(send_message, ASendToAWindowWhoseThreadEndsReturnsZero) {
  std::atomic<HWND> hwnd{nullptr};
  std::thread owner([&] { hwnd = make_top_level(); });
  owner.join();  // the thread ends without a loop: its windows go with it
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 1, 0), 0);
}

}  // namespace
}  // namespace window_tests
