#include <test_window_class.h>
#include "message_recorder.h"

#include <algorithm>
#include <utility>

namespace shell_tests {
namespace {

message_recorder* current = nullptr;  // one recorder at a time

}  // namespace

LPCWSTR message_recorder::class_name() {
  static const LPCWSTR name = test_window_class(u"ShellRecorder", &message_recorder::procedure);
  return name;
}

message_recorder::message_recorder(std::vector<UINT> kept) : kept_(std::move(kept)) { current = this; }

message_recorder::~message_recorder() {
  for (HWND h : made_)
    if (IsWindow(h)) DestroyWindow(h);
  pump();
  current = nullptr;
}

HWND message_recorder::make_window(RECT r, bool visible) {
  const HWND hwnd = CreateWindowExW(0, class_name(), u"Recorder", WS_POPUP, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  if (visible) ShowWindow(hwnd, SW_SHOW);
  made_.push_back(hwnd);
  return hwnd;
}

HWND message_recorder::make_child(HWND parent) {
  const HWND hwnd = CreateWindowExW(0, class_name(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr,
                                    nullptr, nullptr);
  return hwnd;
}

std::vector<recorded> message_recorder::take() {
  std::lock_guard<std::mutex> guard(lock_);
  return std::exchange(log_, {});
}

void message_recorder::on_next(UINT msg, std::function<void(const recorded&)> action) {
  std::lock_guard<std::mutex> guard(lock_);
  next_msg_ = msg;
  next_ = std::move(action);
}

void message_recorder::pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

void message_recorder::add(const recorded& r) {
  std::function<void(const recorded&)> action;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (std::find(kept_.begin(), kept_.end(), r.msg) == kept_.end()) return;
    log_.push_back(r);
    if (r.msg == next_msg_) action = std::exchange(next_, nullptr);
  }
  if (action) action(r);
}

LRESULT CALLBACK message_recorder::procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (current) current->add(recorded{hwnd, msg, wParam, lParam});
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace shell_tests
