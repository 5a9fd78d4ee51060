// Top-level windows for the shell tests that record the messages they receive, from any thread.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

namespace shell_tests {

struct recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class message_recorder {
 public:
  // Records only the listed messages.
  explicit message_recorder(std::vector<UINT> kept);
  ~message_recorder();
  message_recorder(const message_recorder&) = delete;
  message_recorder& operator=(const message_recorder&) = delete;

  // A popup of the recording class at the given place, shown without activation when visible.
  HWND make_window(RECT rect = {10, 20, 110, 100}, bool visible = true);
  HWND make_child(HWND parent);
  std::vector<recorded> take();
  // Runs once for the next recorded message of that kind (on the thread that receives it).
  void on_next(UINT msg, std::function<void(const recorded&)> action);

  static void pump();  // dispatches whatever is queued for the calling thread

 private:
  static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
  static LPCWSTR class_name();
  void add(const recorded& r);

  std::vector<UINT> kept_;
  std::mutex lock_;
  std::vector<recorded> log_;
  UINT next_msg_ = 0;
  std::function<void(const recorded&)> next_;
  std::vector<HWND> made_;
};

}  // namespace shell_tests
