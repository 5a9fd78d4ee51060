// The fake process table seam: what snapshots and GetThreadTimes see while it is installed.
#include <ce_testing/process_table.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

ce_testing::fake_process process_of(DWORD pid, std::u16string exe, std::vector<ce_testing::fake_thread> threads) {
  ce_testing::fake_process process;
  process.pid = pid;
  process.exe = std::move(exe);
  process.threads = std::move(threads);
  return process;
}

const DWORD own_pid = static_cast<DWORD>(getpid());

// Installs the table before each test body and removes it afterwards. The test's own process has
// threads 7001 and 7002, and process 900 has thread 901. For 7001 the numbers are kernel time 30
// and user time 40; the false of 7002 makes its times unreadable.
class fake_table : public ::testing::Test {
 protected:
  fake_table()
      : table({process_of(own_pid, u"self.exe", {{7001, 30, 40, true}, {7002, 0, 0, false}}),
               process_of(900, u"other.exe", {{901, 5, 6, true}})}) {}
  ce_testing::fake_process_table table;
};

TEST_F(fake_table, snapshots_list_the_table) {
  const std::vector<PROCESSENTRY32> processes = all_processes();
  ASSERT_EQ(2u, processes.size());
  EXPECT_EQ(own_pid, processes[0].th32ProcessID);
  EXPECT_EQ(u"other.exe", name_of(processes[1]));
  const std::vector<THREADENTRY32> threads = all_threads();
  ASSERT_EQ(3u, threads.size());
  // Threads come in table order, process by process: 7001, 7002, then 901.
  EXPECT_EQ(7002u, threads[1].th32ThreadID);
  EXPECT_EQ(900u, threads[2].th32OwnerProcessID);
}

// Which threads can be read under which access: own process always, others only with all access.
TEST_F(fake_table, thread_times_follow_the_table_and_the_access_rule) {
  struct row {
    DWORD tid;
    DWORD access;
    BOOL ok;
    DWORD error;
  };
  // Thread 901 belongs to another process, and even 0xFFFFFFFE does not open it. Thread 7002 is
  // refused under all access too, because its table entry says so, and 5555 is in no process,
  // which is a different error.
  const row rows[] = {
      {7001, own_access, TRUE, 0},
      {7001, all_access, TRUE, 0},
      {901, own_access, FALSE, ERROR_ACCESS_DENIED},
      {901, 0xFFFFFFFE, FALSE, ERROR_ACCESS_DENIED},
      {901, all_access, TRUE, 0},
      {7002, all_access, FALSE, ERROR_ACCESS_DENIED},
      {5555, all_access, FALSE, ERROR_INVALID_HANDLE},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "tid " << r.tid << " access " << r.access);
    access_scope access(r.access);
    const times_result result = thread_times(as_handle(r.tid));
    EXPECT_EQ(r.ok, result.ok);
    // The error is compared only for a refused reading; a successful row has none to check.
    if (!r.ok) {
      EXPECT_EQ(r.error, result.error);
    }
  }
  access_scope access(all_access);
  const times_result result = thread_times(as_handle(7001));
  EXPECT_EQ(30u, result.kernel);
  EXPECT_EQ(40u, result.user);
}

TEST_F(fake_table, added_times_show_in_the_next_reading) {
  access_scope access(all_access);
  // The addition needs more than 32 bits: 5 + 0x100000000 gives 0x100000005, so the reading must
  // carry the high half as well. The user time goes from 6 to 7.
  EXPECT_TRUE(table.add_times(901, 0x100000000ull, 1));
  // An id that is not in the table is reported and changes nothing that is read below.
  EXPECT_FALSE(table.add_times(4242, 1, 1));
  const times_result result = thread_times(as_handle(901));
  EXPECT_EQ(0x100000005ull, result.kernel);
  EXPECT_EQ(7u, result.user);
}

TEST_F(fake_table, failures_are_counted_per_kind) {
  // Two thread failures and one process failure are pending. The calls below alternate, so a
  // shared counter would let the third one succeed.
  table.fail_thread_snapshots(2);
  table.fail_process_snapshots(1);
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  EXPECT_EQ(3u, all_threads().size());
  EXPECT_EQ(2u, all_processes().size());
  // Failed attempts count as well: two failures and one success for threads, one of each for
  // processes.
  EXPECT_EQ(3, table.thread_snapshot_count());
  EXPECT_EQ(2, table.process_snapshot_count());
}

TEST_F(fake_table, the_walk_hook_runs_in_every_thread_step_and_may_throw) {
  int calls = 0;
  table.set_thread_walk_hook([&calls] { ++calls; });
  all_threads();
  EXPECT_EQ(4, calls);  // First, two Next that deliver, the Next that ends

  // Taken before the throwing hook is set, so that the exception comes from the walk step and not
  // from the creation.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  table.set_thread_walk_hook([] { throw std::runtime_error("in walk"); });
  THREADENTRY32 thread;
  thread.dwSize = sizeof(thread);
  EXPECT_THROW(Thread32First(snapshot, &thread), std::runtime_error);
  // An empty function takes the hook out; with the throwing one still set, the next First would
  // throw again.
  table.set_thread_walk_hook(std::function<void()>());
  EXPECT_TRUE(Thread32First(snapshot, &thread));  // nothing was left locked
  EXPECT_TRUE(CloseToolhelp32Snapshot(snapshot));
}

TEST_F(fake_table, names_are_cut_to_what_the_record_holds) {
  // The record's name has room for 260 units including the terminator, so 259 is the longest name
  // that fits uncut.
  const std::u16string longest(259, u'l');
  const std::u16string too_long(300, u't');
  std::u16string pair_at_the_cut(258, u'p');
  pair_at_the_cut += u"\U0001F600";  // a surrogate pair at units 259 and 260
  table.set({process_of(1, longest, {}), process_of(2, too_long, {}), process_of(3, pair_at_the_cut, {})});
  const std::vector<PROCESSENTRY32> processes = all_processes();
  ASSERT_EQ(3u, processes.size());
  EXPECT_EQ(longest, name_of(processes[0]));
  EXPECT_EQ(too_long.substr(0, 259), name_of(processes[1]));
  // Only the first half of the pair would fit at unit 259. A lone surrogate is not valid text, so
  // both halves are dropped and 258 units remain.
  EXPECT_EQ(pair_at_the_cut.substr(0, 258), name_of(processes[2]));
}

TEST(fake_table_lifetime, real_processes_return_when_the_table_goes) {
  {
    ce_testing::fake_process_table table;
    // An empty table still replaces the real processes; it does not fall back to them.
    EXPECT_TRUE(all_processes().empty());
  }
  EXPECT_NE(u"<absent>", listed_name(own_pid));
}

}  // namespace
