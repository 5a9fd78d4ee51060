#include "thread_queue.h"

#include <ce_internal/event_log.h>
#include <ce_internal/message_wait.h>
#include <ce_internal/message_wait_serving.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <vector>

namespace ce::window {
namespace {

struct wait_fd {
  int fd;
  short events;
  // Shared, so that a handler can remove or replace its own entry while it runs: the copy held by
  // wait_for_input keeps the function alive until the call returns.
  std::shared_ptr<std::function<void(short)>> handler;
};

thread_local std::vector<wait_fd> registered;

std::shared_ptr<std::function<void(short)>> handler_of(int fd) {
  for (const auto& r : registered)
    if (r.fd == fd) return r.handler;
  return nullptr;
}

// The registered descriptors, except one.
std::vector<pollfd> registered_fds(int except) {
  std::vector<pollfd> fds;
  fds.reserve(registered.size());
  for (const auto& r : registered)
    if (r.fd != except) fds.push_back(pollfd{r.fd, r.events, 0});
  return fds;
}

void run_ready_handlers(const pollfd* fds, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const pollfd& p = fds[i];
    if (!p.revents) continue;
    // A handler may have removed or replaced this descriptor's entry meanwhile.
    if (auto handler = handler_of(p.fd)) (*handler)(p.revents);
    // A descriptor that is not open can never be waited on again: it would only wake every wait.
    if (p.revents & POLLNVAL) ce::internal::remove_message_wait_fd(p.fd);
  }
}

}  // namespace

void wait_for_input(bool block) {
  std::vector<pollfd> fds = registered_fds(-1);
  if (!block && fds.empty()) return;
  static std::atomic<bool> went_idle{false};
  if (block && !went_idle.exchange(true)) ce::internal::log_event("idle: first wait for input");
  ce::internal::wait(0, nullptr, false, fds.data(), fds.size(), block ? INFINITE : 0, true);
  run_ready_handlers(fds.data(), fds.size());
}

}  // namespace ce::window

namespace ce::internal {

void add_message_wait_fd(int fd, short events, std::function<void(short revents)> handler) {
  auto& list = ce::window::registered;
  auto shared = std::make_shared<std::function<void(short)>>(std::move(handler));
  // A descriptor has at most one entry. Adding it again replaces its events and handler in place.
  for (auto& r : list) {
    if (r.fd == fd) {
      r.events = events;
      r.handler = shared;
      return;
    }
  }
  list.push_back({fd, events, shared});
}

bool wait_serving_message_wait(int fd, short events, int timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
  for (;;) {
    std::vector<pollfd> fds = ce::window::registered_fds(fd);
    fds.insert(fds.begin(), pollfd{fd, events, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    const int n = poll(fds.data(), fds.size(), timeout_ms < 0 ? -1 : static_cast<int>(std::max<long long>(0, left)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // What is ready besides is served first, so that it never waits behind a stream of answers.
    ce::window::run_ready_handlers(fds.data() + 1, fds.size() - 1);
    if (fds[0].revents) return true;
  }
}

void remove_message_wait_fd(int fd) {
  auto& list = ce::window::registered;
  list.erase(std::remove_if(list.begin(), list.end(), [fd](const auto& r) { return r.fd == fd; }), list.end());
}

}  // namespace ce::internal
