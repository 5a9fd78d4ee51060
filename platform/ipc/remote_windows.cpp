// The asking side: requests to the windows of other processes, one connection per request.
#include "remote_message_policy.h"
#include "window_sockets.h"
#include "wire_format.h"

#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_windows.h>

#include <unistd.h>

namespace ce::ipc {
namespace {

// A peer that does not answer a quick question in this time is taken as gone; a sent message, which may
// take as long as its window needs, waits for as long as the receiver lives.
constexpr int question_timeout_ms = 2000;
// A find is asked again and again while a program waits for another one's window: a process that is
// stopped or stuck must cost each round only a short while.
constexpr int find_timeout_ms = 200;
constexpr int no_timeout = -1;

class socket_fd {
 public:
  explicit socket_fd(int fd) : fd_(fd) {}
  ~socket_fd() {
    if (fd_ >= 0) close(fd_);
  }
  socket_fd(const socket_fd&) = delete;
  socket_fd& operator=(const socket_fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ask(pid_t pid, const request& r, int timeout_ms, reply& out) {
  const socket_fd fd(connect_window_socket(pid));
  if (fd.get() < 0) return false;
  std::vector<BYTE> answer;
  return exchange(fd.get(), encode_request(r), answer, 64, timeout_ms) && decode_reply(answer.data(), answer.size(), out);
}

pid_t owner_of(HWND hwnd) { return static_cast<pid_t>(ce::internal::hwnd_pid(hwnd)); }

bool foreign(HWND hwnd) { return hwnd && owner_of(hwnd) > 0 && ce::internal::hwnd_pid(hwnd) != GetCurrentProcessId(); }

// The window's answer when the request reached it; false (last error set) otherwise.
bool ask_window(const request& r, int timeout_ms, LRESULT* result) {
  if (!foreign(r.hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  reply out;
  if (!ask(owner_of(r.hwnd), r, timeout_ms, out) || out.status == reply_status::no_window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (out.status == reply_status::refused) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  *result = static_cast<LRESULT>(out.value);
  return true;
}

request message_request(request_kind kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  request r;
  r.kind = kind;
  r.hwnd = ce::internal::strip_low_bit(hwnd);
  r.msg = msg;
  r.wParam = wParam;
  r.lParam = lParam;
  return r;
}

// Copies the sender's COPYDATASTRUCT into the request; false when it cannot be handed over.
bool take_copy_data(LPARAM lParam, request& r) {
  r.lParam = 0;
  const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!cds) return true;
  if (cds->cbData > max_copy_data_bytes || (cds->cbData && !cds->lpData)) return false;
  r.has_copy_data = true;
  r.copy_data_pointer = cds->lpData != nullptr;
  r.copy_data_dw = cds->dwData;
  const auto* bytes = static_cast<const BYTE*>(cds->lpData);
  r.copy_data.assign(bytes, bytes + (bytes ? cds->cbData : 0));
  return true;
}

}  // namespace
}  // namespace ce::ipc

namespace ce::internal {

using namespace ce::ipc;

HWND remote_find_window(LPCWSTR title) {
  if (!title) return nullptr;
  request r;
  r.kind = request_kind::find_window;
  r.title = title;
  if (r.title.size() > max_title_units) return nullptr;
  // Every process is asked at once, so a slow one delays the answer by no more than its own silence.
  std::vector<pid_t> pids;
  for (const pid_t pid : published_processes()) {
    if (static_cast<DWORD>(pid) != GetCurrentProcessId()) pids.push_back(pid);
  }
  HWND found = nullptr;
  ask_all(pids, encode_request(r), find_timeout_ms, [&](pid_t pid, const std::vector<BYTE>& answer) {
    reply out;
    if (!decode_reply(answer.data(), answer.size(), out) || out.status != reply_status::done) return false;
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(out.value));
    // Only a window that the answering process owns is believed.
    if (hwnd && hwnd_pid(hwnd) == static_cast<DWORD>(pid)) found = hwnd;
    return found != nullptr;
  });
  return found;
}

LRESULT remote_send_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* ok) {
  request r = message_request(request_kind::send_message, hwnd, msg, wParam, lParam);
  LPARAM checked = lParam;
  LRESULT result = 0;
  bool done = false;
  if (!accept_remote_message(msg, false, &checked) || (msg == WM_COPYDATA && !take_copy_data(lParam, r))) {
    SetLastError(msg == WM_COPYDATA ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
  } else {
    if (msg != WM_COPYDATA) r.lParam = checked;
    done = ask_window(r, no_timeout, &result);
  }
  if (ok) *ok = done;
  return done ? result : 0;
}

BOOL remote_post_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LPARAM checked = lParam;
  if (!accept_remote_message(msg, true, &checked)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  LRESULT result = 0;
  return ask_window(message_request(request_kind::post_message, hwnd, msg, wParam, checked), question_timeout_ms, &result)
             ? static_cast<BOOL>(result)
             : FALSE;
}

BOOL remote_set_foreground_window(HWND hwnd) {
  LRESULT result = 0;
  return ask_window(message_request(request_kind::set_foreground, hwnd, 0, 0, 0), question_timeout_ms, &result)
             ? static_cast<BOOL>(result)
             : FALSE;
}

BOOL remote_is_window(HWND hwnd) {
  LRESULT result = 0;
  return ask_window(message_request(request_kind::is_window, hwnd, 0, 0, 0), question_timeout_ms, &result) ? TRUE
                                                                                                             : FALSE;
}

}  // namespace ce::internal
