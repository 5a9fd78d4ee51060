// A thread waiting for another process's answer goes on serving the other descriptors of its message
// wait (a display's connection, say), not only the requests of other processes.
#include <test_window_class.h>
#include "peer_process.h"

#include <ce_internal/message_wait.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int wake_pipe[2] = {-1, -1};
int served = 0;

// The peer's request arrives while our send waits; answering it makes our other descriptor ready.
LRESULT CALLBACK answer_and_wake(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_COMMAND) return DefWindowProcW(hwnd, msg, wParam, lParam);
  EXPECT_EQ(write(wake_pipe[1], "x", 1), 1);
  return LOWORD(wParam) + 1000;
}

TEST(RemoteSend, ServesTheMessageWaitWhileWaitingForTheAnswer) {
  ASSERT_EQ(pipe(wake_pipe), 0);
  peer_process peer("Serving peer");
  const std::string line = peer.wait_for_line("hwnd ");
  ASSERT_NE(line, "");
  const HWND peer_window = reinterpret_cast<HWND>(std::strtoull(line.c_str() + 5, nullptr, 16));
  test_window_class(u"AnswerAndWake", answer_and_wake);
  // The peer sends its question back to the window of this title.
  const HWND ours = CreateWindowExW(0, u"AnswerAndWake", u"Mutual sender", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(ours, nullptr);
  ce::internal::add_message_wait_fd(wake_pipe[0], POLLIN, [](short) {
    char c;
    if (read(wake_pipe[0], &c, 1) == 1) ++served;
  });
  EXPECT_EQ(SendMessageW(peer_window, WM_COMMAND, 60, 0), 1062);
  EXPECT_EQ(served, 1) << "the descriptor was served before the send returned";
  ce::internal::remove_message_wait_fd(wake_pipe[0]);
  DestroyWindow(ours);
  close(wake_pipe[0]);
  close(wake_pipe[1]);
}

}  // namespace
