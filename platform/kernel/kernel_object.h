// Waitable kernel objects and the one lock that guards their state.
#pragma once

#include <ce/types.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace ce::kernel {

class thread_waker;

// Guards the state and the waiter lists of every kernel object.
std::mutex& kernel_lock();

class kernel_object {
 public:
  virtual ~kernel_object() = default;

  // Both are called with kernel_lock() held.
  virtual bool signalled(DWORD waiting_tid) const = 0;
  // A wait has been satisfied by this object: auto-reset events reset, mutexes are taken.
  virtual void consume(DWORD /*waiting_tid*/) {}

  virtual bool is_thread() const { return false; }

  void add_waiter(thread_waker* w) { waiters_.push_back(w); }
  void remove_waiter(thread_waker* w) { waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), w), waiters_.end()); }
  // Pokes every thread that waits on this object; kernel_lock() held.
  void wake_waiters();

 private:
  std::vector<thread_waker*> waiters_;
};

}  // namespace ce::kernel
