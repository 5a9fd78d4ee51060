// Snapshots and thread times over a process file system of the test's making: odd command names,
// odd links, entries that are missing or vanish, and contents that are not what the kernel writes.
#include "proc_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

const DWORD own_pid = static_cast<DWORD>(getpid());
const unsigned long long ticks_per_second = static_cast<unsigned long long>(sysconf(_SC_CLK_TCK));

template <typename Case>
std::string case_number(const ::testing::TestParamInfo<Case>& info) {
  return "case" + std::to_string(info.index);
}

// Test listings show a case by its bytes, the unprintable ones as '?'.
void print_bytes(const std::string& bytes, std::ostream* os) {
  for (char c : bytes) *os << (c >= 0x20 && c < 0x7F ? c : '?');
}

struct comm_case {
  const char* comm;
  std::u16string name;
};
void PrintTo(const comm_case& c, std::ostream* os) { print_bytes(c.comm, os); }

class command_names : public ::testing::TestWithParam<comm_case> {};

// A process whose executable cannot be read shows its command name, and the numbers after the name
// are found however the name looks.
TEST_P(command_names, give_the_name_and_the_times) {
  proc_tree tree;
  tree.add_process(300, stat_line(300, GetParam().comm, 1, 2));
  tree.add_thread(300, 301, stat_line(301, GetParam().comm, 3 * ticks_per_second, ticks_per_second / 2));

  EXPECT_EQ(GetParam().name, listed_name(300));
  ASSERT_EQ(1u, all_threads().size());
  access_scope access(all_access);
  const times_result times = thread_times(as_handle(301));
  ASSERT_TRUE(times.ok) << times.error;
  EXPECT_EQ(30000000u, times.user);
  EXPECT_EQ(5000000u, times.kernel);
}

INSTANTIATE_TEST_SUITE_P(
    odd, command_names,
    ::testing::Values(comm_case{"a) b (c", u"a) b (c"}, comm_case{"   ", u"   "},
                      comm_case{"worker (pool 1", u"worker (pool 1"},  // cut at 15 bytes inside parentheses
                      comm_case{"two\nlines", u"two\nlines"}, comm_case{") 1 2 3 (", u") 1 2 3 ("},
                      comm_case{"\xff\xfe bad", u"\uFFFD\uFFFD bad"},
                      comm_case{"abcdefghijklmn\xc3", u"abcdefghijklmn\uFFFD"},  // cut inside a character
                      comm_case{"plain", u"plain"}),
    case_number<comm_case>);

struct link_case {
  std::string target;
  std::u16string name;
};
void PrintTo(const link_case& c, std::ostream* os) { print_bytes(c.target.substr(0, 40), os); }

class executable_links : public ::testing::TestWithParam<link_case> {};

TEST_P(executable_links, give_the_file_name_only) {
  proc_tree tree;
  tree.add_process(310, stat_line(310, "comm name", 0, 0), GetParam().target);
  EXPECT_EQ(GetParam().name, listed_name(310));
}

INSTANTIATE_TEST_SUITE_P(odd, executable_links,
                         ::testing::Values(link_case{"/usr/bin/tool", u"tool"},
                                           link_case{"/opt/My App/My App (deleted)", u"My App"},
                                           link_case{"/srv/x (deleted) (deleted)", u"x (deleted)"},
                                           link_case{"/bin/a) b (c", u"a) b (c"},
                                           link_case{"/tmp/\xff\xfe.bin", u"\uFFFD\uFFFD.bin"},
                                           link_case{"relative", u"relative"}, link_case{"/dir/", u"comm name"},
                                           link_case{"/x/" + std::string(259, 'n'), std::u16string(259, u'n')},
                                           link_case{"/x/" + std::string(300, 'm'), std::u16string(259, u'm')},
                                           link_case{"/x/" + std::string(257, 'e') + "\xc3\xa9\xc3\xa9",
                                                     std::u16string(257, u'e') + u"\u00e9\u00e9"}),
                         case_number<link_case>);

// Entries that are missing or unreadable (as under hidepid, or when a process ends mid-walk) leave the
// rest of the snapshot whole.
TEST(proc_tree_walks, missing_and_broken_entries_give_partial_results) {
  proc_tree tree;
  tree.add_process(400, stat_line(400, "whole", 0, 0), "/bin/whole");
  tree.add_thread(400, 401, stat_line(401, "whole", 0, 0));
  tree.make_dir("410");                                          // nothing readable inside
  tree.add_process(420, "420 (truncated) S 1 2", "/bin/named");  // bad stat, good link
  tree.add_process(430, "garbage");                              // bad stat, no link
  tree.add_process(440, stat_line(440, "threadless", 0, 0));
  tree.remove("440/task");
  tree.make_dir("self");
  tree.make_dir("0123");
  tree.write("uptime", "1.0 1.0\n");

  std::vector<std::pair<DWORD, std::u16string>> listed;
  for (const PROCESSENTRY32& record : all_processes()) listed.emplace_back(record.th32ProcessID, name_of(record));
  std::sort(listed.begin(), listed.end());
  const std::vector<std::pair<DWORD, std::u16string>> expected = {
      {400, u"whole"}, {420, u"named"}, {440, u"threadless"}};
  EXPECT_EQ(expected, listed);
  const std::vector<THREADENTRY32> threads = all_threads();
  ASSERT_EQ(1u, threads.size());
  EXPECT_EQ(401u, threads[0].th32ThreadID);
}

TEST(proc_tree_walks, a_missing_root_fails_the_snapshot) {
  proc_tree tree;
  tree.remove("");
  for (DWORD flags : {DWORD(TH32CS_SNAPPROCESS), DWORD(TH32CS_SNAPTHREAD)}) {
    SetLastError(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateToolhelp32Snapshot(flags, 0));
    EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), GetLastError());
  }
}

// Thread files that vanished between the directory read and the open, or hold what no kernel writes.
TEST(proc_tree_times, unreadable_thread_files_fail_with_their_reason) {
  proc_tree tree;
  tree.add_process(500, stat_line(500, "p", 0, 0));
  tree.add_thread(500, 501, stat_line(501, "ok", 7, 8));
  tree.make_dir("500/task/502");  // listed, but its stat is gone
  tree.add_thread(500, 503, "503 (short) S 1 1 1");
  tree.add_thread(500, 504, "504 no name at all 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n");
  tree.add_thread(500, 505, "505 (x) S 1 1 1 0 -1 4194560 10 0 0 0 1x 1 0 0 20 0 1 0 0 1000\n");
  ASSERT_EQ(5u, all_threads().size());

  struct row {
    DWORD tid;
    DWORD error;
  };
  const row rows[] = {{501, 0},
                      {502, ERROR_INVALID_HANDLE},
                      {503, ERROR_INVALID_DATA},
                      {504, ERROR_INVALID_DATA},
                      {505, ERROR_INVALID_DATA},
                      {509, ERROR_INVALID_HANDLE}};
  access_scope access(all_access);
  for (const row& r : rows) {
    SCOPED_TRACE(r.tid);
    const times_result times = thread_times(as_handle(r.tid));
    EXPECT_EQ(r.error == 0, times.ok != FALSE);
    if (r.error) {
      EXPECT_EQ(r.error, times.error);
    }
  }
}

TEST(proc_tree_times, threads_of_other_processes_need_all_access_with_or_without_a_walk) {
  for (bool walked : {false, true}) {
    SCOPED_TRACE(walked ? "after a walk" : "without a walk");
    proc_tree tree;
    tree.add_process(own_pid, stat_line(own_pid, "me", 0, 0));
    tree.add_thread(own_pid, 601, stat_line(601, "mine", 1, 1));
    tree.add_process(602, stat_line(602, "them", 0, 0));
    tree.add_thread(602, 602, stat_line(602, "theirs", 1, 1));
    if (walked) {
      ASSERT_EQ(2u, all_threads().size());
    }
    {
      access_scope access(own_access);
      EXPECT_TRUE(thread_times(as_handle(601)).ok);
      const times_result foreign = thread_times(as_handle(602));
      EXPECT_FALSE(foreign.ok);
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), foreign.error);
    }
    access_scope access(all_access);
    EXPECT_TRUE(thread_times(as_handle(602)).ok);
  }
}

// A kept-open file is read anew each time, and a thread that the latest walk no longer lists is never
// read from the file of its earlier walk.
TEST(proc_tree_times, readings_follow_the_file_and_the_latest_walk) {
  proc_tree tree;
  tree.add_process(700, stat_line(700, "p", 0, 0));
  tree.add_thread(700, 701, stat_line(701, "t", ticks_per_second, 0));
  ASSERT_EQ(1u, all_threads().size());
  access_scope access(all_access);
  EXPECT_EQ(10000000u, thread_times(as_handle(701)).user);

  tree.write("700/task/701/stat", stat_line(701, "t", 2 * ticks_per_second, 0));  // same file, rewritten
  EXPECT_EQ(20000000u, thread_times(as_handle(701)).user);

  tree.remove("700/task/701");
  EXPECT_TRUE(all_threads().empty());
  const times_result gone = thread_times(as_handle(701));
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), gone.error);
}

}  // namespace
