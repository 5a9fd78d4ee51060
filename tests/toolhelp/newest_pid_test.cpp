// The thread walk trusts an unmoved newest process id to skip the root listing and the end-of-list checks:
// births still show once the id moves, endings show without it, and an id that cannot be read makes every
// walk check everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ce_testing/process_table.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "live_threads.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

const DWORD own_pid = static_cast<DWORD>(getpid());

std::set<DWORD> threads_of(DWORD pid) {
  std::set<DWORD> tids;
  for (const THREADENTRY32& record : all_threads())
    if (record.th32OwnerProcessID == pid) tids.insert(record.th32ThreadID);
  return tids;
}

bool listed(DWORD pid, DWORD tid) { return threads_of(pid).count(tid) == 1; }

// A file of the test's own in place of the kernel's newest id, for the life of the object. The values
// written lie above every pid_max, so they never equal a reading of the kernel's.
class newest_pid_file {
 public:
  newest_pid_file() {
    char path[] = "/tmp/newest_pid_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    m_path = path;
    ce_testing::set_newest_pid_file(m_path);
  }
  ~newest_pid_file() {
    ce_testing::set_newest_pid_file("");
    std::remove(m_path.c_str());
  }
  newest_pid_file(const newest_pid_file&) = delete;
  newest_pid_file& operator=(const newest_pid_file&) = delete;

  void write(const std::string& text) { std::ofstream(m_path, std::ios::trunc) << text; }
  void remove() { std::remove(m_path.c_str()); }

 private:
  std::string m_path;
};

// While the id stands still the walk lists the processes of the walk before; their own threads are still
// counted, so a thread born in one of them shows even then.
TEST(newest_pid, a_process_born_is_listed_once_the_id_moves) {
  newest_pid_file newest;
  newest.write("4000000001\n");
  ASSERT_FALSE(all_threads().empty());  // the walk that the next one compares with
  parked_child child;
  parked_thread born;
  const DWORD child_pid = static_cast<DWORD>(child.pid());
  EXPECT_TRUE(threads_of(child_pid).empty());
  EXPECT_TRUE(listed(own_pid, born.tid()));

  newest.write("4000000002\n");
  EXPECT_TRUE(listed(child_pid, child_pid));
  EXPECT_TRUE(listed(own_pid, born.tid()));
}

TEST(newest_pid, threads_and_processes_that_end_go_while_the_id_stands_still) {
  newest_pid_file newest;
  auto thread = std::make_unique<parked_thread>();
  auto child = std::make_unique<parked_child>();
  auto kept = std::make_unique<parked_thread>();
  const DWORD tid = thread->tid();
  const DWORD child_pid = static_cast<DWORD>(child->pid());
  newest.write("4000000003\n");
  EXPECT_TRUE(listed(own_pid, tid));
  EXPECT_TRUE(listed(child_pid, child_pid));

  thread.reset();
  child.reset();
  const std::set<DWORD> own = threads_of(own_pid);
  EXPECT_EQ(0u, own.count(tid));
  EXPECT_EQ(1u, own.count(kept->tid()));
  EXPECT_TRUE(threads_of(child_pid).empty());
  EXPECT_TRUE(threads_of(child_pid).empty());  // and once the ended process has been forgotten

  access_scope access(all_access);
  EXPECT_FALSE(thread_times(as_handle(tid)).ok);
  EXPECT_TRUE(thread_times(as_handle(kept->tid())).ok);
}

// Whatever the file holds when it cannot be taken as an id, births show at the very next walk.
class unreadable_newest_pid : public ::testing::TestWithParam<const char*> {};

TEST_P(unreadable_newest_pid, every_walk_checks_every_process) {
  newest_pid_file newest;
  if (GetParam()) newest.write(GetParam());
  else newest.remove();
  ASSERT_FALSE(all_threads().empty());
  parked_thread born;
  EXPECT_TRUE(listed(own_pid, born.tid()));
  parked_child child;
  EXPECT_TRUE(listed(static_cast<DWORD>(child.pid()), static_cast<DWORD>(child.pid())));
}

INSTANTIATE_TEST_SUITE_P(contents, unreadable_newest_pid,
                         ::testing::Values(nullptr, "", "\n", "12a\n", "99999999999\n", "4000000004"));

// With the kernel's own id.
TEST(newest_pid, threads_and_processes_born_between_walks_are_listed) {
  ASSERT_FALSE(all_threads().empty());
  parked_thread born;
  EXPECT_TRUE(listed(own_pid, born.tid()));
  parked_child child;
  EXPECT_TRUE(listed(static_cast<DWORD>(child.pid()), static_cast<DWORD>(child.pid())));
  EXPECT_TRUE(listed(own_pid, born.tid()));
}

}  // namespace
