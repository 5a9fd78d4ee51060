// The asking side of a describe request: one connection, one question, one answer.
#include "window_sockets.h"
#include "wire_format.h"

#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_describe.h>

#include <unistd.h>

namespace ce::internal {
namespace {

// The answering thread walks every window and asks each control for its state: on a loaded machine that
// takes longer than the quick questions are given.
constexpr int describe_timeout_ms = 10000;

}  // namespace

bool describe_remote(HWND top_level, std::string* out) {
  const DWORD pid = hwnd_pid(top_level);
  if (!out || pid == 0 || pid == GetCurrentProcessId()) return false;
  const int fd = ce::ipc::connect_window_socket(static_cast<pid_t>(pid));
  if (fd < 0) return false;
  ce::ipc::request question;
  question.kind = ce::ipc::request_kind::describe;
  std::vector<BYTE> answer;
  ce::ipc::reply r;
  const bool answered = ce::ipc::exchange(fd, ce::ipc::encode_request(question), answer, ce::ipc::max_reply_bytes(),
                                          describe_timeout_ms) &&
                        ce::ipc::decode_reply(answer.data(), answer.size(), r) &&
                        r.status == ce::ipc::reply_status::done;
  close(fd);
  if (answered) *out = std::move(r.text);
  return answered;
}

}  // namespace ce::internal
