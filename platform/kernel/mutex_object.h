// Mutexes: owned by one thread at a time, recursively.
#pragma once

#include "kernel_object.h"

namespace ce::kernel {

class mutex_object : public kernel_object {
 public:
  explicit mutex_object(DWORD initial_owner) : owner_(initial_owner), count_(initial_owner ? 1 : 0) {}

  bool signalled(DWORD tid) const override { return count_ == 0 || owner_ == tid; }
  void consume(DWORD tid) override {
    owner_ = tid;
    ++count_;
  }
  // kernel_lock() held; false when the caller does not own it.
  bool release(DWORD tid) {
    if (count_ == 0 || owner_ != tid) return false;
    if (--count_ == 0) {
      owner_ = 0;
      wake_waiters();
    }
    return true;
  }

 private:
  DWORD owner_;
  unsigned count_;
};

}  // namespace ce::kernel
