// The kernel's blocking wait, shared by the platform's modules (message queues wait here too).
#pragma once

#include <ce/types.h>

#include <memory>

struct pollfd;

namespace ce::internal {

// A thread's wake-up channel. Any thread may poke it; the owner's blocking wait then returns.
class waker {
 public:
  virtual ~waker() = default;
  virtual void poke() = 0;
};

// The calling thread's waker (created on first use, lives as long as someone holds it).
std::shared_ptr<waker> current_thread_waker();

// Blocks the calling thread until one of the kernel objects is signalled (all of them when wait_all),
// one of the descriptors in fds has an event of interest, the calling thread's waker is poked (only when
// wake_on_poke), or the timeout passes.
// Returns WAIT_OBJECT_0 + i for object i (auto-reset objects are consumed as by WaitForMultipleObjects),
// WAIT_OBJECT_0 + count when a descriptor is ready (revents filled in) or the waker was poked,
// WAIT_TIMEOUT, or WAIT_FAILED with the last error set (ERROR_INVALID_HANDLE for a bad handle).
DWORD wait(DWORD count, const HANDLE* handles, bool wait_all, pollfd* fds, size_t nfds, DWORD timeout_ms,
           bool wake_on_poke);

}  // namespace ce::internal
