/*
 * Lets tests make a chosen number of thread or event creations fail. The counters are atomic, so
 * creations on several threads can use them up without a lock.
 */
#include "fault_injection.h"

#include "handle_table.h"

#include <ce_testing/kernel.h>

#include <atomic>

namespace ce::kernel {
namespace {

std::atomic<int> pending_thread_failures{0};
std::atomic<int> pending_event_failures{0};

bool take(std::atomic<int>& pending) {
  int n = pending.load();
  while (n > 0) {
    // A failed exchange reloads n, so racing callers never take the same failure twice. With 2
    // pending, two calls return true and the third false.
    if (pending.compare_exchange_weak(n, n - 1)) return true;
  }
  return false;
}

}  // namespace

bool take_create_thread_failure() { return take(pending_thread_failures); }
bool take_create_event_failure() { return take(pending_event_failures); }

}  // namespace ce::kernel

namespace ce_testing {

void fail_next_create_thread(int n) { ce::kernel::pending_thread_failures = n; }
void fail_next_create_event(int n) { ce::kernel::pending_event_failures = n; }
size_t open_handle_count() { return ce::kernel::handle_count(); }

}  // namespace ce_testing
