/*
 * Waits for kernel objects, and for a caller's descriptors, in one loop. Handles are resolved to
 * shared references first, so closing one during the wait does not destroy its object. Each round
 * tests the objects under kernel_lock(), registers this thread's waker with them, sleeps in poll
 * without the lock, then unregisters and tests again. A poke only says that something changed; the
 * test under the lock decides whether the wait is over.
 */
#include "handle_table.h"
#include "thread_waker.h"

#include <ce_internal/wait.h>
#include <windows.h>

#include <poll.h>

#include <chrono>
#include <vector>

namespace ce::kernel {
namespace {

using clock = std::chrono::steady_clock;
using objects = std::vector<std::shared_ptr<kernel_object>>;

// Resolves every handle; false (and ERROR_INVALID_HANDLE) when one is not an open kernel handle.
bool resolve(DWORD count, const HANDLE* handles, objects& out) {
  out.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = lookup_handle(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    out.push_back(std::move(object));
  }
  return true;
}

// kernel_lock() held. The index of the satisfying object (count for "all of them"), or -1.
long try_satisfy(const objects& objs, bool wait_all, DWORD tid) {
  // Nothing is consumed until all objects are signalled, so a failed attempt takes none of them.
  // With no objects this succeeds at once.
  if (wait_all) {
    for (const auto& o : objs)
      if (!o->signalled(tid)) return -1;
    for (const auto& o : objs) o->consume(tid);
    return 0;
  }
  // When several objects are signalled, the lowest index wins and only that one is consumed.
  for (size_t i = 0; i < objs.size(); ++i) {
    if (objs[i]->signalled(tid)) {
      objs[i]->consume(tid);
      return static_cast<long>(i);
    }
  }
  return -1;
}

int poll_timeout(DWORD timeout_ms, clock::time_point deadline) {
  // A negative timeout makes poll wait without limit. Longer waits than an int can hold are cut
  // here, and the loop in wait() sleeps again.
  if (timeout_ms == INFINITE) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
  if (left <= 0) return 0;
  return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

// Sleeps in poll until the waker or a descriptor is ready or the time is up.
// Returns true when a descriptor of the caller is ready; *poked tells about the waker.
bool block(thread_waker& w, pollfd* fds, size_t nfds, int timeout, bool* poked) {
  std::vector<pollfd> all(nfds + 1);
  // Slot 0 is the waker, so the caller's descriptor i sits at i + 1.
  all[0] = {w.fd(), POLLIN, 0};
  for (size_t i = 0; i < nfds; ++i) all[i + 1] = {fds[i].fd, fds[i].events, 0};
  const int ready = poll(all.data(), all.size(), timeout);
  *poked = ready > 0 && (all[0].revents & POLLIN) && w.drain();
  bool any = false;
  for (size_t i = 0; i < nfds; ++i) {
    // Cleared on timeout or error, so the caller does not read results of an earlier call.
    fds[i].revents = ready > 0 ? all[i + 1].revents : 0;
    any = any || fds[i].revents != 0;
  }
  return any;
}

}  // namespace
}  // namespace ce::kernel

namespace ce::internal {

DWORD wait(DWORD count, const HANDLE* handles, bool wait_all, pollfd* fds, size_t nfds, DWORD timeout_ms,
           bool wake_on_poke) {
  using namespace ce::kernel;
  objects objs;
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  if (!resolve(count, handles, objs)) return WAIT_FAILED;
  const DWORD tid = GetCurrentThreadId();
  thread_waker& w = current_waker();
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms == INFINITE ? 0 : timeout_ms);
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(kernel_lock());
      const long hit = try_satisfy(objs, wait_all, tid);
      if (hit >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(hit);
      // Registered under the same lock as the failed test. If the lock were dropped in between, an
      // object signalled in the gap would poke nobody and the thread could sleep on.
      for (auto& o : objs) o->add_waiter(&w);
    }
    const int timeout = poll_timeout(timeout_ms, deadline);
    bool poked = false;
    // A pure state test, with zero timeout and no descriptors, skips the system call.
    const bool fd_ready = timeout == 0 && nfds == 0 ? false : block(w, fds, nfds, timeout, &poked);
    {
      std::lock_guard<std::mutex> guard(kernel_lock());
      for (auto& o : objs) o->remove_waiter(&w);
      // Tested before descriptors and timeout, so an object signalled at the last moment still
      // wins.
      const long hit = try_satisfy(objs, wait_all, tid);
      if (hit >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(hit);
    }
    // One past the last handle index means a descriptor or an accepted poke: with 2 handles the
    // result is WAIT_OBJECT_0 + 2.
    if (fd_ready || (poked && wake_on_poke)) return WAIT_OBJECT_0 + count;
    if (poll_timeout(timeout_ms, deadline) == 0) return WAIT_TIMEOUT;
  }
}

}  // namespace ce::internal

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return ce::internal::wait(1, &hHandle, false, nullptr, 0, dwMilliseconds, false);
}

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  // Refused here because wait() itself accepts zero handles.
  if (nCount == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return ce::internal::wait(nCount, lpHandles, bWaitAll != FALSE, nullptr, 0, dwMilliseconds, false);
}
