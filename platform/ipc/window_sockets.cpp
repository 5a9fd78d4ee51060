/*
 * Finds, connects to and talks over the Unix sequenced-packet sockets through which processes
 * reach each other's windows. A process id gives a path in the runtime directory and a listing of
 * that directory gives the ids back, so the directory serves as the registry. A connection is
 * handed out only after the peer's user has been checked, and the caller then owns the descriptor.
 * One function exchanges a datagram with a single peer; another puts the same question to many
 * peers under one shared deadline.
 */
#include "window_sockets.h"

#include "window_server.h"

#include <ce_internal/runtime_dir.h>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ce::ipc {
namespace {

constexpr char prefix[] = "win-";
constexpr char suffix[] = ".sock";

// "win-<digits>.sock" with a positive pid that fits, else 0.
pid_t pid_of_socket_name(const char* name) {
  const size_t len = std::strlen(name), pre = sizeof prefix - 1, suf = sizeof suffix - 1;
  // One to nine digits may stand between prefix and suffix, so the value stays below 1,000,000,000
  // and fits a 32-bit pid_t. win-123.sock has 12 characters: 4 + 3 + 5. A socket still under its
  // staging name, such as win-5.sock.new, fails the suffix test below.
  if (len <= pre + suf || len > pre + suf + 9) return 0;
  if (std::strncmp(name, prefix, pre) != 0 || std::strcmp(name + len - suf, suffix) != 0) return 0;
  long value = 0;
  for (size_t i = pre; i < len - suf; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + (name[i] - '0');
  }
  return static_cast<pid_t>(value);
}

// Clamped at 0 because poll takes a negative timeout as a wait without limit.
int remaining_ms(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

int time_left(int timeout_ms, std::chrono::steady_clock::time_point deadline) {
  return timeout_ms < 0 ? -1 : remaining_ms(deadline);
}

}  // namespace

std::string window_socket_path(pid_t pid) {
  const std::string& dir = ce::internal::runtime_dir();
  if (dir.empty() || pid <= 0) return std::string();
  return dir + "/" + prefix + std::to_string(pid) + suffix;
}

std::vector<pid_t> published_processes() {
  std::vector<pid_t> pids;
  const std::string& dir = ce::internal::runtime_dir();
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  if (!d) return pids;
  // A listed process may be dead already, since a socket file can outlive its owner;
  // connect_window_socket finds that out.
  while (dirent* e = readdir(d)) {
    if (const pid_t pid = pid_of_socket_name(e->d_name)) pids.push_back(pid);
  }
  closedir(d);
  return pids;
}

bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // A failed lookup counts as another user.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == geteuid();
}

int connect_window_socket(pid_t pid) {
  const std::string path = window_socket_path(pid);
  sockaddr_un addr{};
  // The terminating zero must fit into sun_path too, hence >=.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    // Sockets are renamed into place only once they listen, so a refusal means the owner has gone.
    if (errno == ECONNREFUSED) unlink(path.c_str());
    close(fd);
    return -1;
  }
  if (!peer_is_same_user(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool exchange(int fd, const std::vector<unsigned char>& message, std::vector<unsigned char>& answer,
              size_t max_answer, int timeout_ms) {
  // With a negative timeout the deadline is never consulted: time_left passes -1 on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    if (send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size())) break;
    if (errno == EINTR) continue;
    // The buffer is full. The wait also ends on a hang-up, which the next send then reports as an
    // error.
    if (errno != EAGAIN || !wait_answering_requests(fd, POLLOUT, time_left(timeout_ms, deadline))) return false;
  }
  // recv cuts a larger datagram to the buffer size. With max_answer 64, an oversized answer reads
  // as 65 bytes and is refused instead of passing as a complete one.
  answer.resize(max_answer + 1);
  for (;;) {
    const ssize_t n = recv(fd, answer.data(), answer.size(), 0);
    if (n > 0 && static_cast<size_t>(n) <= max_answer) {
      answer.resize(static_cast<size_t>(n));
      return true;
    }
    if (n >= 0) return false;  // closed, or larger than any answer
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !wait_answering_requests(fd, POLLIN, time_left(timeout_ms, deadline))) return false;
  }
}

void ask_all(const std::vector<pid_t>& pids, const std::vector<unsigned char>& question, int timeout_ms,
             const std::function<bool(pid_t, const std::vector<unsigned char>&)>& take) {
  constexpr size_t max_answer = 64;
  std::vector<pollfd> waiting;
  std::vector<pid_t> owners;
  for (const pid_t pid : pids) {
    const int fd = connect_window_socket(pid);
    if (fd < 0) continue;
    // A fresh connection's buffer always takes one question, so this send never has to wait.
    if (send(fd, question.data(), question.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(question.size())) {
      close(fd);
      continue;
    }
    // waiting and owners share their indexes, so finished entries are marked with fd -1 and not
    // erased.
    waiting.push_back(pollfd{fd, POLLIN, 0});
    owners.push_back(pid);
  }
  bool taken = false;
  // Unlike in exchange, a negative timeout does not wait without limit here: the deadline has
  // already passed and poll returns at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t open_count = waiting.size();
  while (open_count > 0 && !taken) {
    const int n = poll(waiting.data(), waiting.size(), remaining_ms(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (size_t i = 0; i < waiting.size() && !taken; ++i) {
      if (waiting[i].fd < 0 || waiting[i].revents == 0) continue;
      std::vector<unsigned char> answer(max_answer + 1);
      const ssize_t got = recv(waiting[i].fd, answer.data(), answer.size(), MSG_DONTWAIT);
      if (got < 0 && errno == EAGAIN) continue;
      if (got > 0 && static_cast<size_t>(got) <= max_answer) {
        answer.resize(static_cast<size_t>(got));
        // When take returns false, only this peer is finished; the loop goes on with the others. A
        // closed or oversized answer never reaches take.
        taken = take(owners[i], answer);
      }
      close(waiting[i].fd);
      waiting[i].fd = -1;  // poll skips it from now on
      --open_count;
    }
  }
  // Peers that were still silent at the timeout, or when an answer was taken, are closed here.
  for (const pollfd& p : waiting) {
    if (p.fd >= 0) close(p.fd);
  }
}

}  // namespace ce::ipc
