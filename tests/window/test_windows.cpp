/*
 * Holds what the window tests share: a window class whose procedure records messages, the log they
 * go to, and the fixture that resets both. A message is logged first, then offered to the current
 * hook, and reaches DefWindowProcW if the hook does not claim it. Windows of several threads use
 * the log and the hook at once, so the log takes a mutex and the hook is atomic.
 */
#include "test_windows.h"

#include <ce_testing/display.h>

#include <algorithm>
#include <atomic>

namespace window_tests {
namespace {

std::atomic<hook> current_hook{nullptr};

LRESULT CALLBACK recording_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  message_log::instance().add({hwnd, msg, wParam, lParam});
  // Loaded once, so a set_hook on another thread cannot turn the pointer null between test and
  // call. No lock is held here, so a hook may send further messages.
  if (hook h = current_hook.load()) {
    bool handled = false;
    const LRESULT r = h(hwnd, msg, wParam, lParam, &handled);
    if (handled) return r;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

message_log& message_log::instance() {
  static message_log log;
  return log;
}

void message_log::add(const received& r) {
  std::lock_guard<std::mutex> guard(lock_);
  if (kept_.empty() || std::find(kept_.begin(), kept_.end(), r.msg) != kept_.end()) entries_.push_back(r);
}

std::vector<received> message_log::take() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<received> out;
  out.swap(entries_);
  return out;
}

void message_log::keep_only(std::vector<UINT> messages) {
  std::lock_guard<std::mutex> guard(lock_);
  kept_ = std::move(messages);
  entries_.clear();
}

LPCWSTR recording_class() {
  // The static is initialised once even if several threads ask first; a failed registration is not
  // retried.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recording_procedure;
    wc.lpszClassName = TEXT("RecordingWindow");
    return RegisterClassW(&wc) != 0;
  }();
  return registered ? TEXT("RecordingWindow") : nullptr;
}

HWND make_top_level(LPCWSTR title, DWORD style) {
  return CreateWindowExW(0, recording_class(), title, style, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
}

HWND make_child(HWND parent, int id, DWORD style) {
  return CreateWindowExW(0, recording_class(), TEXT(""), style, 1, 2, 30, 40, parent,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

void set_hook(hook h) { current_hook = h; }

void pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

void window_test::SetUp() {
  set_hook(nullptr);
  message_log::instance().keep_only({});
}

void window_test::TearDown() {
  // The hook is still set here, so it also sees the WM_DESTROY of windows a test left open.
  for (HWND h : ce_testing::top_level_windows()) DestroyWindow(h);
  pump();
  set_hook(nullptr);
  message_log::instance().keep_only({});
}

}  // namespace window_tests
