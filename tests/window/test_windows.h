// Windows for the window manager's tests: a class whose procedure records what it receives.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace window_tests {

struct received {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const received& o) const {
    return hwnd == o.hwnd && msg == o.msg && wParam == o.wParam && lParam == o.lParam;
  }
};

// Everything that windows of the recording class receive, in order, from every thread.
class message_log {
 public:
  static message_log& instance();
  void add(const received& r);
  std::vector<received> take();
  // Only these messages are kept (all when empty).
  void keep_only(std::vector<UINT> messages);

 private:
  std::mutex lock_;
  std::vector<received> entries_;
  std::vector<UINT> kept_;
};

// The recording class; created windows answer with DefWindowProcW after recording.
LPCWSTR recording_class();
HWND make_top_level(LPCWSTR title = TEXT(""), DWORD style = WS_POPUP);
HWND make_child(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE);

// A procedure the test supplies for one window at a time (null: DefWindowProcW after recording).
using hook = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool* handled);
void set_hook(hook h);

// Runs the calling thread's queue until nothing is left.
void pump();

// Every test starts with no windows, no hook and an empty log, and leaves none behind.
class window_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace window_tests
