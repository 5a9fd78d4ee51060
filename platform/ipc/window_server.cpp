// The listening side: this process's window socket, answered inside the publishing thread's message wait.
// Nothing here ever blocks that thread: every socket is non-blocking, and a peer that misbehaves loses
// its connection.
#include "window_server.h"

#include "request_handler.h"
#include "window_sockets.h"
#include "wire_format.h"

#include <ce_internal/event_log.h>
#include <ce_internal/message_wait.h>
#include <ce_internal/message_wait_serving.h>
#include <ce_internal/remote_windows.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ce::ipc {
namespace {

// Beyond this many connections the least recently used one is dropped, so idle peers cannot crowd out others.
constexpr size_t max_connections = 32;
// How long the listener is left alone when no connection can be taken at all (out of descriptors).
constexpr long accept_pause_ms = 100;

struct connection {
  int fd = -1;
  bool watched = false;  // registered in the message wait (not while one of its requests runs)
  unsigned long long last_used = 0;
};

class window_server {
 public:
  bool start();

 private:
  void on_listener(short revents);
  void accept_one(int fd);
  bool make_room_to_accept();
  void pause_listening();
  void resume_listening();
  void on_connection(const std::shared_ptr<connection>& c, short revents);
  void watch(const std::shared_ptr<connection>& c);
  void drop(const std::shared_ptr<connection>& c);
  void drop_least_recently_used();

  int listener_ = -1;
  bool listening_ = true;
  // Closed to accept and at once close a connection when the descriptor limit leaves no other room.
  int spare_fd_ = -1;
  int pause_timer_ = -1;  // ends a pause of the listener
  std::map<int, std::shared_ptr<connection>> connections_;
  unsigned long long clock_ = 0;
  std::vector<BYTE> buffer_ = std::vector<BYTE>(max_request_bytes() + 1);
};

bool bind_listening(int fd, const std::string& path) {
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  unlink(path.c_str());
  return bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 64) == 0;
}

int open_spare_fd() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

// The published socket's path and owner, for its removal at exit.
std::string published_path;
pid_t published_by = 0;

void remove_published_socket() {
  // A forked child that exits does not own the socket it inherited.
  if (getpid() == published_by) unlink(published_path.c_str());
}

bool window_server::start() {
  const std::string path = window_socket_path(getpid());
  if (path.empty()) return false;
  // Bound and listening under a private name first, then renamed: a socket under the public name always
  // has a listener, so a refused connection can safely be taken for a stale socket.
  const std::string staging = path + ".new";
  listener_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || !bind_listening(listener_, staging) || rename(staging.c_str(), path.c_str()) != 0) {
    unlink(staging.c_str());
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    return false;
  }
  published_path = path;
  published_by = getpid();
  std::atexit(remove_published_socket);
  spare_fd_ = open_spare_fd();
  pause_timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (pause_timer_ >= 0) ce::internal::add_message_wait_fd(pause_timer_, POLLIN, [this](short) { resume_listening(); });
  ce::internal::add_message_wait_fd(listener_, POLLIN, [this](short revents) { on_listener(revents); });
  return true;
}

// A connection that cannot be accepted stays pending and keeps the listener readable: every failure
// must either take it off the queue or stop watching the listener, or the wait would spin.
void window_server::on_listener(short) {
  for (;;) {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      accept_one(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    if ((errno == EMFILE || errno == ENFILE) && make_room_to_accept()) continue;
    pause_listening();
    return;
  }
}

// Out of descriptors: the least recently used connection gives its own up; without one, the spare
// descriptor makes room to take the waiting connection off the queue and close it.
bool window_server::make_room_to_accept() {
  if (!connections_.empty()) {
    drop_least_recently_used();
    return true;
  }
  if (spare_fd_ < 0) return false;
  close(spare_fd_);
  const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) close(fd);
  spare_fd_ = open_spare_fd();
  return fd >= 0;
}

void window_server::pause_listening() {
  if (!listening_ || pause_timer_ < 0) return;
  itimerspec when{};
  when.it_value.tv_nsec = accept_pause_ms * 1000000L;
  if (timerfd_settime(pause_timer_, 0, &when, nullptr) != 0) return;
  listening_ = false;
  ce::internal::remove_message_wait_fd(listener_);
}

void window_server::resume_listening() {
  uint64_t expirations = 0;
  if (read(pause_timer_, &expirations, sizeof expirations) < 0 || listening_) return;
  if (spare_fd_ < 0) spare_fd_ = open_spare_fd();
  listening_ = true;
  ce::internal::add_message_wait_fd(listener_, POLLIN, [this](short revents) { on_listener(revents); });
}

void window_server::accept_one(int fd) {
  if (!peer_is_same_user(fd)) {
    ce::internal::log_event("ipc refused a peer of another user");
    close(fd);
    return;
  }
  if (connections_.size() >= max_connections) drop_least_recently_used();
  auto c = std::make_shared<connection>();
  c->fd = fd;
  c->last_used = ++clock_;
  connections_[fd] = c;
  watch(c);
}

void window_server::watch(const std::shared_ptr<connection>& c) {
  c->watched = true;
  ce::internal::add_message_wait_fd(c->fd, POLLIN, [this, c](short revents) { on_connection(c, revents); });
}

void window_server::drop(const std::shared_ptr<connection>& c) {
  if (c->fd < 0) return;
  ce::internal::remove_message_wait_fd(c->fd);
  c->watched = false;
  connections_.erase(c->fd);
  close(c->fd);
  c->fd = -1;
}

void window_server::drop_least_recently_used() {
  std::shared_ptr<connection> oldest;
  for (const auto& [fd, c] : connections_) {
    if (!oldest || c->last_used < oldest->last_used) oldest = c;
  }
  if (oldest) drop(oldest);
}

void window_server::on_connection(const std::shared_ptr<connection>& c, short revents) {
  if (c->fd < 0) return;
  if (!(revents & POLLIN)) {
    drop(c);
    return;
  }
  msghdr m{};
  iovec io{buffer_.data(), buffer_.size()};
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  const ssize_t n = recvmsg(c->fd, &m, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  request r;
  if (n <= 0 || (m.msg_flags & MSG_TRUNC) || !decode_request(buffer_.data(), static_cast<size_t>(n), r)) {
    drop(c);  // closed, failed, oversized or malformed: the peer gets no answer
    return;
  }
  c->last_used = ++clock_;
  // While the request runs, windows may re-enter the message wait; this connection stays out of it
  // until its answer is sent, so its requests are answered in order.
  ce::internal::remove_message_wait_fd(c->fd);
  c->watched = false;
  const std::vector<BYTE> answer = encode_reply(handle_request(r));
  if (c->fd < 0) return;  // dropped meanwhile
  if (send(c->fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size())) {
    drop(c);
    return;
  }
  watch(c);
}

std::atomic<window_server*> published_server{nullptr};
std::thread::id publishing_thread;  // written before published_server is set

using clock = std::chrono::steady_clock;

// poll() until the deadline (none when timeout_ms < 0), resumed after signals.
int poll_until(pollfd* fds, size_t count, int timeout_ms, clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    const int n = poll(fds, count, timeout_ms < 0 ? -1 : static_cast<int>(std::max<long long>(0, left)));
    if (n >= 0 || errno != EINTR) return n;
  }
}

clock::time_point deadline_after(int timeout_ms) { return clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms)); }

}  // namespace

bool wait_answering_requests(int fd, short events, int timeout_ms) {
  window_server* server = published_server.load(std::memory_order_acquire);
  // The publishing thread keeps serving its whole message wait (its peers, the display) meanwhile.
  if (server && std::this_thread::get_id() == publishing_thread)
    return ce::internal::wait_serving_message_wait(fd, events, timeout_ms);
  pollfd p{fd, events, 0};
  return poll_until(&p, 1, timeout_ms, deadline_after(timeout_ms)) > 0;
}

}  // namespace ce::ipc

namespace ce::internal {

void publish_windows_of_current_thread() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Never destroyed: other threads may still wait on its descriptors while the process exits.
    auto server = std::make_unique<ce::ipc::window_server>();
    if (!server->start()) {
      log_event("ipc could not publish this process's windows");
      return;
    }
    ce::ipc::publishing_thread = std::this_thread::get_id();
    ce::ipc::published_server.store(server.release(), std::memory_order_release);
  });
}

}  // namespace ce::internal
