#include "remote_read.h"

#include "window_sockets.h"

#include <ce_internal/hwnd_encoding.h>

#include <unistd.h>

namespace ce::ipc {
namespace {

// The answering thread walks every window and asks each control for its state, or encodes the whole
// screen: on a loaded machine that takes longer than the quick questions are given.
constexpr int read_timeout_ms = 10000;

}  // namespace

bool ask_read_only(HWND top_level, request_kind kind, std::string* out) {
  const DWORD pid = ce::internal::hwnd_pid(top_level);
  if (!out || pid == 0 || pid == GetCurrentProcessId()) return false;
  const int fd = connect_window_socket(static_cast<pid_t>(pid));
  if (fd < 0) return false;
  request question;
  question.kind = kind;
  std::vector<BYTE> answer;
  reply r;
  const bool answered = exchange(fd, encode_request(question), answer, max_reply_bytes(), read_timeout_ms) &&
                        decode_reply(answer.data(), answer.size(), r) && r.status == reply_status::done;
  close(fd);
  if (answered) *out = std::move(r.text);
  return answered;
}

}  // namespace ce::ipc
