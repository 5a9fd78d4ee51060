// Snapshots and thread times while threads and processes are born and end by the thousand.
#include <ce_testing/process_table.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "live_threads.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

void churn_threads(int count) {
  for (int i = 0; i < count; ++i) std::thread([] {}).join();
}

// Each child leaves through _exit, so none of the test program's exit handlers run in the copy.
// The parent waits for it at once, so no zombies pile up; a failed fork is skipped.
void churn_processes(int count) {
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
}

// What one walker saw. A thread may end between being listed and being read, so ended is an
// expected outcome, while other_failures must stay 0.
struct walk_tally {
  int snapshots = 0;
  int readings = 0;
  int ended = 0;
  int other_failures = 0;
  bool main_thread_always_listed = true;
};

void walk_once(walk_tally* tally) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, snapshot);
  ++tally->snapshots;
  bool main_listed = false;
  THREADENTRY32 record;
  record.dwSize = sizeof(record);
  for (BOOL more = Thread32First(snapshot, &record); more; more = Thread32Next(snapshot, &record)) {
    // On Linux the main thread's id equals the process id, which gives the walk one thread that is
    // sure to be alive throughout.
    main_listed |= record.th32ThreadID == static_cast<DWORD>(getpid());
    const times_result times = thread_times(as_handle(record.th32ThreadID));
    if (times.ok)
      ++tally->readings;
    else if (times.error == ERROR_INVALID_HANDLE)
      ++tally->ended;
    else
      ++tally->other_failures;
  }
  // A single walk that misses the main thread leaves this false for good.
  tally->main_thread_always_listed &= main_listed;
  EXPECT_TRUE(CloseToolhelp32Snapshot(snapshot));
}

// Two walkers at once (as two monitors would be), each with all access, while others churn.
TEST(churn, walks_stay_whole_while_threads_and_processes_come_and_go) {
  // Cached thread files come and go with the walks, so they are subtracted here and again at the
  // end; what remains must be equal.
  const size_t uncached_before = open_descriptor_count() - ce_testing::cached_thread_files();
  // One for each churner: three that start threads and one that forks. The walkers go on until it
  // reaches 0, and take at least three snapshots each even if the churn ends early.
  std::atomic<int> running(4);
  std::vector<std::thread> churners;
  for (int i = 0; i < 3; ++i)
    churners.emplace_back([&running] {
      churn_threads(1500);
      --running;
    });
  churners.emplace_back([&running] {
    churn_processes(300);
    --running;
  });
  // Each walker writes only its own element, so no lock is needed; both are read after the join.
  walk_tally tallies[2];
  std::thread second_walker([&] {
    access_scope access(all_access);
    while (running > 0 || tallies[1].snapshots < 3) walk_once(&tallies[1]);
  });
  {
    access_scope access(all_access);
    while (running > 0 || tallies[0].snapshots < 3) walk_once(&tallies[0]);
  }
  second_walker.join();
  for (std::thread& churner : churners) churner.join();

  for (const walk_tally& tally : tallies) {
    EXPECT_TRUE(tally.main_thread_always_listed);
    EXPECT_EQ(0, tally.other_failures);
    EXPECT_GT(tally.readings, 0);
  }
  // Every descriptor that stayed open is one the cache holds for a living thread.
  EXPECT_EQ(uncached_before, open_descriptor_count() - ce_testing::cached_thread_files());
}

}  // namespace
