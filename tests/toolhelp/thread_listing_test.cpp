// The thread walk reads a task directory again only when its threads may have changed, and keeps no more
// descriptors than the open-file limit leaves it after the headroom for the rest of the process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ce_testing/process_table.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "live_threads.h"
#include "proc_tree.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

const DWORD own_pid = static_cast<DWORD>(getpid());
const unsigned long long ticks_per_second = static_cast<unsigned long long>(sysconf(_SC_CLK_TCK));
constexpr unsigned long long units_per_second = 10000000;
constexpr size_t headroom = 512;  // what the cache leaves below the soft limit

std::set<DWORD> threads_of(DWORD pid) {
  std::set<DWORD> tids;
  for (const THREADENTRY32& record : all_threads())
    if (record.th32OwnerProcessID == pid) tids.insert(record.th32ThreadID);
  return tids;
}

// In an ordinary tree the link count of a task directory follows its thread folders.
TEST(thread_listing, a_tree_shows_threads_added_and_ended_between_walks) {
  proc_tree tree;
  tree.add_process(800, stat_line(800, "p", 0, 0));
  tree.add_thread(800, 801, stat_line(801, "a", 1, 0));
  tree.add_thread(800, 802, stat_line(802, "b", 2, 0));
  EXPECT_EQ(std::set<DWORD>({801, 802}), threads_of(800));
  EXPECT_EQ(std::set<DWORD>({801, 802}), threads_of(800));  // a walk that reads nothing anew

  tree.add_thread(800, 803, stat_line(803, "c", 3, 0));
  EXPECT_EQ(std::set<DWORD>({801, 802, 803}), threads_of(800));
  tree.remove("800/task/801");
  EXPECT_EQ(std::set<DWORD>({802, 803}), threads_of(800));

  access_scope access(all_access);
  EXPECT_FALSE(thread_times(as_handle(801)).ok);
  EXPECT_EQ(3 * units_per_second / ticks_per_second, thread_times(as_handle(803)).user);
}

// The directory of a process that ended is not the one of the process that took over its id: the new
// process's threads are listed and read, never the files that the old one's descriptors still reach.
TEST(thread_listing, a_process_replaced_under_the_same_id_is_read_anew) {
  proc_tree tree;
  tree.add_process(900, stat_line(900, "old", 0, 0));
  tree.add_thread(900, 900, stat_line(900, "old", ticks_per_second, 0));
  tree.add_thread(900, 902, stat_line(902, "old", ticks_per_second, 0));
  EXPECT_EQ(std::set<DWORD>({900, 902}), threads_of(900));
  access_scope access(all_access);
  EXPECT_EQ(units_per_second, thread_times(as_handle(900)).user);

  tree.remove("900");
  tree.add_process(900, stat_line(900, "new", 0, 0));
  tree.add_thread(900, 900, stat_line(900, "new", 5 * ticks_per_second, 0));
  tree.add_thread(900, 903, stat_line(903, "new", 0, 0));
  EXPECT_EQ(std::set<DWORD>({900, 903}), threads_of(900));
  EXPECT_EQ(5 * units_per_second, thread_times(as_handle(900)).user);
  EXPECT_FALSE(thread_times(as_handle(902)).ok);
}

// On the process file system: a thread born is listed at the next walk, one that ended is not, and so
// when one ends and another is born between two walks, which leaves the count as it was.
TEST(thread_listing, live_threads_born_and_ended_show_at_the_next_walk) {
  auto first = std::make_unique<parked_thread>();
  const DWORD first_tid = first->tid();
  EXPECT_EQ(1u, threads_of(own_pid).count(first_tid));

  auto second = std::make_unique<parked_thread>();
  std::set<DWORD> listed = threads_of(own_pid);
  EXPECT_EQ(1u, listed.count(first_tid));
  EXPECT_EQ(1u, listed.count(second->tid()));

  second.reset();  // one ends...
  parked_thread third;  // ...and one is born: the same count as before
  listed = threads_of(own_pid);
  EXPECT_EQ(1u, listed.count(third.tid()));
  EXPECT_EQ(1u, listed.count(first_tid));
  access_scope access(all_access);
  EXPECT_TRUE(thread_times(as_handle(third.tid())).ok);

  first.reset();
  EXPECT_EQ(0u, threads_of(own_pid).count(first_tid));
  EXPECT_EQ(1u, threads_of(own_pid).count(third.tid()));
}

// Failures of the child checks, one bit each.
enum child_failure {
  snapshot_short = 1,
  reading_failed = 2,
  cache_too_large = 4,
  headroom_lost = 8,
  limit_not_set = 16,
};

// In a child whose open-file limit (soft and hard) is `limit`: every thread of the tree (more threads than
// the lower limits) is listed and read, the cache keeps no more than the limit less the headroom, and the
// headroom can still be opened afterwards.
int check_under_limit(rlim_t limit, size_t thread_count) {
  const rlimit lowered = {limit, limit};
  if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) return limit_not_set;
  int failures = 0;
  const std::vector<THREADENTRY32> threads = all_threads();
  if (threads.size() != thread_count) failures |= snapshot_short;
  access_scope access(all_access);
  for (int pass = 0; pass < 2; ++pass)
    for (const THREADENTRY32& thread : threads)
      if (!thread_times(as_handle(thread.th32ThreadID)).ok) failures |= reading_failed;
  const size_t budget = limit > headroom ? limit - headroom : 0;
  if (ce_testing::cached_thread_files() > budget) failures |= cache_too_large;
  // What the cache leaves stays free: descriptors up to the headroom, less those already open elsewhere.
  const size_t others = open_descriptor_count() - ce_testing::cached_thread_files();
  std::vector<int> opened;
  for (int fd; opened.size() + others + budget < limit && (fd = dup(0)) >= 0;) opened.push_back(fd);
  if (opened.size() + others + budget < limit) failures |= headroom_lost;
  for (int fd : opened) close(fd);
  return failures;
}

class descriptor_limit : public ::testing::TestWithParam<rlim_t> {};

TEST_P(descriptor_limit, leaves_the_headroom_and_still_reads_every_thread) {
  constexpr DWORD pid = 1000;
  constexpr size_t thread_count = 700;
  proc_tree tree;
  tree.add_process(pid, stat_line(pid, "many", 0, 0));
  for (DWORD tid = 1001; tid < 1001 + thread_count; ++tid) tree.add_thread(pid, tid, stat_line(tid, "t", tid, 1));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(check_under_limit(GetParam(), thread_count));
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "bits: 1 snapshot short, 2 reading failed, 4 cache too large, "
                                       "8 headroom lost, 16 limit not set";
}

// Below the headroom, between it and the tree's size, and above the tree's size.
INSTANTIATE_TEST_SUITE_P(limits, descriptor_limit, ::testing::Values(rlim_t(300), rlim_t(900), rlim_t(4096)));

}  // namespace
