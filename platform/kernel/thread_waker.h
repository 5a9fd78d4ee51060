// A thread's wake-up channel: an eventfd that other threads poke.
#pragma once

#include <ce_internal/wait.h>

namespace ce::kernel {

class thread_waker : public ce::internal::waker {
 public:
  thread_waker();
  ~thread_waker() override;
  thread_waker(const thread_waker&) = delete;
  thread_waker& operator=(const thread_waker&) = delete;

  void poke() override;
  // Clears pending pokes; returns whether there were any.
  bool drain();
  int fd() const { return fd_; }

 private:
  int fd_;
};

thread_waker& current_waker();

}  // namespace ce::kernel
