/*
 * Lets a thread wait for window input and for file descriptors at the same time. Each thread has
 * its own list, so adding and removing affect only the calling thread. The wait works on a copy of
 * the list and then runs the handlers of the descriptors that are ready; it takes no window
 * message itself, so callers look at their queue again afterwards.
 */
#include "thread_queue.h"

#include <ce_internal/event_log.h>
#include <ce_internal/message_wait.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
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

}  // namespace

void wait_for_input(bool block) {
  std::vector<pollfd> fds;
  fds.reserve(registered.size());
  for (const auto& r : registered) fds.push_back(pollfd{r.fd, r.events, 0});
  if (!block && fds.empty()) return;
  static std::atomic<bool> went_idle{false};
  if (block && !went_idle.exchange(true)) ce::internal::log_event("idle: first wait for input");
  ce::internal::wait(0, nullptr, false, fds.data(), fds.size(), block ? INFINITE : 0, true);
  for (const auto& p : fds) {
    if (!p.revents) continue;
    // A handler may have removed or replaced this descriptor's entry meanwhile.
    if (auto handler = handler_of(p.fd)) (*handler)(p.revents);
    // A descriptor that is not open can never be waited on again: it would only wake every wait.
    if (p.revents & POLLNVAL) ce::internal::remove_message_wait_fd(p.fd);
  }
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

void remove_message_wait_fd(int fd) {
  auto& list = ce::window::registered;
  list.erase(std::remove_if(list.begin(), list.end(), [fd](const auto& r) { return r.fd == fd; }), list.end());
}

}  // namespace ce::internal
