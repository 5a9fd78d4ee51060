/*
 * Gives each waiting thread an eventfd, created on first use, and wakes it by writing to that
 * descriptor. Objects hold plain pointers to wakers, so a waiter must be removed before its waker
 * dies.
 */
#include "thread_waker.h"

#include "kernel_object.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace ce::kernel {

thread_waker::thread_waker() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) std::abort();  // without it no thread of the platform could ever wait
}

thread_waker::~thread_waker() { close(fd_); }

void thread_waker::poke() {
  const uint64_t one = 1;
  ssize_t written = write(fd_, &one, sizeof one);
  (void)written;  // a full counter already wakes the owner
}

// The read resets the counter, so several pokes count as one. With none pending the non-blocking
// read fails and the result is false.
bool thread_waker::drain() {
  uint64_t count = 0;
  return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

namespace {
thread_local std::shared_ptr<thread_waker> this_thread_waker;
}

thread_waker& current_waker() {
  if (!this_thread_waker) this_thread_waker = std::make_shared<thread_waker>();
  return *this_thread_waker;
}

std::mutex& kernel_lock() {
  static std::mutex lock;
  return lock;
}

void kernel_object::wake_waiters() {
  for (thread_waker* w : waiters_) w->poke();
}

}  // namespace ce::kernel

namespace ce::internal {

std::shared_ptr<waker> current_thread_waker() {
  // Creates the waker if this thread has none yet; otherwise the pointer returned below could be
  // null.
  ce::kernel::current_waker();
  return ce::kernel::this_thread_waker;
}

}  // namespace ce::internal
