#include <ce_testing/process_table.h>

#include <atomic>
#include <mutex>

#include "fake_table_access.h"
#include "process_names.h"

namespace {

// The flag lets every reading of the real process file system pass without taking the lock.
std::atomic<bool> table_installed{false};

struct fake_table_state {
  std::mutex lock;
  bool installed = false;
  std::vector<ce_testing::fake_process> processes;
  int process_failures = 0;
  int thread_failures = 0;
  std::function<void()> thread_walk_hook;
  int process_snapshots = 0;
  int thread_snapshots = 0;
};

fake_table_state& state() {
  static fake_table_state* the_state = new fake_table_state;  // never destroyed: used until exit
  return *the_state;
}

// Counts a snapshot of one kind and tells whether it is one of those to fail.
bool count_and_fail(int* count, int* failures) {
  ++*count;
  // The count has already risen, so failed snapshots are counted too. With failures at 2, the next
  // two calls return true and the third returns false.
  if (*failures <= 0) return false;
  --*failures;
  return true;
}

void fill(const std::vector<ce_testing::fake_process>& processes, DWORD flags, ce::toolhelp::snapshot_lists* lists) {
  for (const auto& process : processes) {
    if (flags & TH32CS_SNAPPROCESS) {
      PROCESSENTRY32 record = ce::toolhelp::process_record(process.pid, ce::toolhelp::cut_to_record(process.exe));
      record.cntThreads = static_cast<DWORD>(process.threads.size());
      lists->processes.push_back(record);
    }
    if (flags & TH32CS_SNAPTHREAD) {
      for (const auto& thread : process.threads)
        lists->threads.push_back(ce::toolhelp::thread_record(thread.tid, process.pid));
    }
  }
}

}  // namespace

namespace ce::toolhelp::fake {

snapshot_answer take_snapshot(DWORD flags, snapshot_lists* lists) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.installed) return snapshot_answer::not_installed;
  bool failed = false;
  // The |= does not short-circuit, so a snapshot that asks for both kinds is counted under both
  // and uses up one pending failure of each.
  if (flags & TH32CS_SNAPPROCESS) failed |= count_and_fail(&s.process_snapshots, &s.process_failures);
  if (flags & TH32CS_SNAPTHREAD) failed |= count_and_fail(&s.thread_snapshots, &s.thread_failures);
  if (failed) return snapshot_answer::failed;
  fill(s.processes, flags, lists);
  return snapshot_answer::filled;
}

void run_thread_walk_hook() {
  if (!table_installed.load(std::memory_order_acquire)) return;
  std::function<void()> hook;
  {
    fake_table_state& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.installed) return;
    hook = s.thread_walk_hook;
  }
  if (hook) hook();
}

times_answer read_thread(DWORD tid, thread_reading* reading) {
  if (!table_installed.load(std::memory_order_acquire)) return times_answer::not_installed;
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.installed) return times_answer::not_installed;
  for (const auto& process : s.processes) {
    for (const auto& thread : process.threads) {
      if (thread.tid != tid) continue;
      reading->owner_pid = process.pid;
      reading->kernel_100ns = thread.kernel_100ns;
      reading->user_100ns = thread.user_100ns;
      reading->readable = thread.readable;
      return times_answer::found;
    }
  }
  return times_answer::unknown_thread;
}

}  // namespace ce::toolhelp::fake

namespace ce_testing {

fake_process_table::fake_process_table() : fake_process_table(std::vector<fake_process>()) {}

fake_process_table::fake_process_table(std::vector<fake_process> processes) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.installed = true;
  s.processes = std::move(processes);
  table_installed.store(true, std::memory_order_release);
}

fake_process_table::~fake_process_table() {
  fake_table_state& s = state();
  std::function<void()> hook;  // destroyed after the lock is released
  std::lock_guard<std::mutex> guard(s.lock);
  s.installed = false;
  table_installed.store(false, std::memory_order_release);
  s.processes.clear();
  s.process_failures = s.thread_failures = 0;
  s.process_snapshots = s.thread_snapshots = 0;
  hook.swap(s.thread_walk_hook);
}

void fake_process_table::set(std::vector<fake_process> processes) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  // The swap leaves the old table in the parameter, which is destroyed after the guard unlocks.
  // Counters, pending failures and the hook are kept.
  s.processes.swap(processes);
}

bool fake_process_table::add_times(DWORD tid, ULONGLONG kernel_100ns, ULONGLONG user_100ns) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  for (auto& process : s.processes) {
    for (auto& thread : process.threads) {
      // If an id occurs twice, the first thread in table order is changed, the same one that
      // read_thread reports.
      if (thread.tid != tid) continue;
      thread.kernel_100ns += kernel_100ns;
      thread.user_100ns += user_100ns;
      return true;
    }
  }
  return false;
}

void fake_process_table::fail_process_snapshots(int n) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  // Replaces any failures still pending instead of adding to them; zero cancels them.
  s.process_failures = n;
}

void fake_process_table::fail_thread_snapshots(int n) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.thread_failures = n;
}

void fake_process_table::set_thread_walk_hook(std::function<void()> hook) {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.thread_walk_hook.swap(hook);
}

int fake_process_table::process_snapshot_count() const {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.process_snapshots;
}

int fake_process_table::thread_snapshot_count() const {
  fake_table_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.thread_snapshots;
}

}  // namespace ce_testing
