// A thread id that a new thread takes over is read as the new thread, never as the ended one whose
// stat file the toolhelp stand-in may still hold open.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "live_threads.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

constexpr unsigned long long units_per_second = 10000000;

long pid_max() {
  long value = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> value;
  return value;
}

// A thread that holds the wanted id, parked until the object dies.
class id_holder {
 public:
  ~id_holder() {
    m_release = true;
    if (m_thread.joinable()) m_thread.join();
  }
  // Starts short threads until one gets the wanted id; false when it did not come round in time.
  bool take(DWORD wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      std::atomic<int> verdict(0);  // 1: other id, 2: the wanted one, now parked
      std::thread candidate([&] {
        const bool hit = static_cast<DWORD>(syscall(SYS_gettid)) == wanted;
        verdict = hit ? 2 : 1;
        while (hit && !m_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
      while (verdict == 0) std::this_thread::yield();
      if (verdict == 2) {
        m_thread = std::move(candidate);
        return true;
      }
      candidate.join();
    }
    return false;
  }

 private:
  std::atomic<bool> m_release{false};
  std::thread m_thread;
};

// The thread that has taken over an id, with or without a walk between the two readings.
class tid_reuse : public ::testing::TestWithParam<bool> {};

TEST_P(tid_reuse, the_new_owner_of_an_id_is_read_not_the_old_one) {
  const bool walk_between = GetParam();
  if (pid_max() > (1 << 17)) GTEST_SKIP() << "ids take too long to come round at pid_max " << pid_max();
  access_scope access(all_access);
  auto busy = std::make_unique<parked_thread>([] { burn_cpu(0.3); });
  const DWORD tid = busy->tid();
  ASSERT_FALSE(all_threads().empty());
  const times_result old_times = thread_times(as_handle(tid));
  ASSERT_TRUE(old_times.ok);
  ASSERT_GE(old_times.user + old_times.kernel, units_per_second / 5);
  busy.reset();

  id_holder successor;
  if (!successor.take(tid)) GTEST_SKIP() << "thread id " << tid << " did not come round";
  if (walk_between) {
    bool listed = false;
    for (const THREADENTRY32& record : all_threads())
      listed |= record.th32ThreadID == tid && record.th32OwnerProcessID == static_cast<DWORD>(getpid());
    EXPECT_TRUE(listed);
  }
  const times_result new_times = thread_times(as_handle(tid));
  ASSERT_TRUE(new_times.ok) << new_times.error;
  EXPECT_LT(new_times.user + new_times.kernel, units_per_second / 10);
  EXPECT_GT(new_times.creation, old_times.creation);
}

INSTANTIATE_TEST_SUITE_P(walks, tid_reuse, ::testing::Values(false, true));

}  // namespace
