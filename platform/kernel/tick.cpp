/*
 * Supplies the tick count and Sleep. Tests can replace the tick source, but Sleep keeps using real
 * time.
 */
#include <ce_testing/kernel.h>
#include <windows.h>

#include <sched.h>
#include <time.h>

#include <memory>
#include <mutex>

namespace {

std::mutex source_lock;
std::shared_ptr<std::function<DWORD()>> fake_source;

DWORD monotonic_milliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // For example, 4294967 s and 296 ms make exactly 2^32 ms, which returns 0.
  return static_cast<DWORD>(ms);  // wraps at 2^32 like the device's counter
}

}  // namespace

namespace ce_testing {

void set_tick_source(std::function<DWORD()> source) {
  std::lock_guard<std::mutex> guard(source_lock);
  // An empty function brings the monotonic clock back.
  fake_source = source ? std::make_shared<std::function<DWORD()>>(std::move(source)) : nullptr;
}

}  // namespace ce_testing

DWORD WINAPI GetTickCount() {
  std::shared_ptr<std::function<DWORD()>> source;
  {
    std::lock_guard<std::mutex> guard(source_lock);
    // Copied under the lock and called outside it, so the source may itself call set_tick_source
    // and stays alive until it returns.
    source = fake_source;
  }
  return source ? (*source)() : monotonic_milliseconds();
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  while (dwMilliseconds == INFINITE) {
    timespec hour{3600, 0};
    nanosleep(&hour, nullptr);
  }
  // 1500 ms becomes 1 s and 500000000 ns. A signal that interrupts the sleep leaves the remaining
  // time in ts, and the loop goes on with that.
  timespec ts{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}
