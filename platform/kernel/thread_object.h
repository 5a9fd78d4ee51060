// A thread as a kernel object: signalled once the thread has ended, and for ever after.
#pragma once

#include "kernel_object.h"

#include <ce/kernel.h>

namespace ce::kernel {

class thread_object : public kernel_object {
 public:
  bool signalled(DWORD) const override { return ended_; }
  bool is_thread() const override { return true; }

  // Set once by the new thread before its creator goes on; read-only afterwards.
  DWORD tid() const { return tid_; }
  void set_tid(DWORD tid) { tid_ = tid; }

  // kernel_lock() held.
  void end(DWORD exit_code) {
    exit_code_ = exit_code;
    ended_ = true;
    wake_waiters();
  }
  DWORD exit_code() const { return ended_ ? exit_code_ : STILL_ACTIVE; }
  bool ended() const { return ended_; }

 private:
  DWORD tid_ = 0;
  bool ended_ = false;
  DWORD exit_code_ = 0;
};

}  // namespace ce::kernel
