// Events: manual-reset ones stay signalled until reset, auto-reset ones release one wait and reset.
#pragma once

#include "kernel_object.h"

namespace ce::kernel {

class event_object : public kernel_object {
 public:
  event_object(bool manual_reset, bool initial_state) : manual_reset_(manual_reset), state_(initial_state) {}

  bool signalled(DWORD) const override { return state_; }
  void consume(DWORD) override {
    if (!manual_reset_) state_ = false;
  }

  // kernel_lock() held.
  void set() {
    state_ = true;
    wake_waiters();
  }
  void reset() { state_ = false; }

 private:
  bool manual_reset_;
  bool state_;
};

}  // namespace ce::kernel
