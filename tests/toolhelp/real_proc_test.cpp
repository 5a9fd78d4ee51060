// Snapshots and thread times of this machine's real processes and threads.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <set>

#include "live_threads.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

// Holds snapshots and thread times against live threads of the test program and one child process.
// Parked threads burn a set amount of CPU time, thread_times() reads them by handle or by id, and
// the sums must fall within bounds that tell one thread from the whole process. The later tests
// cover values that name no thread, odd thread names, the access mask, and the descriptors left
// open after thousands of reads.
const DWORD own_pid = static_cast<DWORD>(getpid());
// FILETIME counts steps of 100 ns, so a fifth of a second is 2,000,000 units.
constexpr unsigned long long units_per_second = 10000000;

// Takes a fresh snapshot on each call and lets the first record with this id decide; an id that is
// not listed gives false.
bool listed_as_thread_of(DWORD tid, DWORD pid) {
  for (const THREADENTRY32& record : all_threads())
    if (record.th32ThreadID == tid) return record.th32OwnerProcessID == pid;
  return false;
}

// Shifts Unix time from 1970 to the FILETIME epoch of 1601. time() drops the fraction of the
// second, so callers compare with some slack.
unsigned long long now_as_filetime() {
  return static_cast<unsigned long long>(time(nullptr)) * units_per_second + 116444736000000000ull;
}

TEST(real_snapshots, list_this_process_by_its_file_name_with_its_threads) {
  parked_thread thread;
  const std::vector<PROCESSENTRY32> processes = all_processes();
  const auto self = std::find_if(processes.begin(), processes.end(),
                                 [](const PROCESSENTRY32& r) { return r.th32ProcessID == own_pid; });
  ASSERT_NE(processes.end(), self);
  EXPECT_EQ(u"test_toolhelp", name_of(*self));
  EXPECT_EQ(static_cast<DWORD>(getppid()), self->th32ParentProcessID);
  // The main thread and the parked one make two; the bound is open above because other threads may
  // be running.
  EXPECT_GE(self->cntThreads, 2u);
  EXPECT_TRUE(listed_as_thread_of(thread.tid(), own_pid));
  // On Linux the main thread's id equals the process id.
  EXPECT_TRUE(listed_as_thread_of(own_pid, own_pid));
}

// Kernel and user time of the thread itself (not of its whole process), by handle or by id.
TEST(real_thread_times, measure_the_thread_and_end_with_it) {
  parked_thread busy([] { burn_cpu(0.3); });
  burn_cpu(0.3);  // the process grows, the idle parked threads do not
  const HANDLE by_id = as_handle(busy.tid());
  for (HANDLE h : {busy.handle(), by_id}) {
    const times_result times = thread_times(h);
    ASSERT_TRUE(times.ok) << times.error;
    EXPECT_GE(times.kernel + times.user, units_per_second / 5);
    // The thread's own 0.3 s is about 3,000,000 units, between the bounds of 2,000,000 and
    // 5,000,000. A reading of the whole process would add the main thread's 0.3 s and come to
    // about 6,000,000.
    EXPECT_LE(times.kernel + times.user, units_per_second / 2);
    EXPECT_LE(times.creation, now_as_filetime() + 2 * units_per_second);
    EXPECT_GE(times.creation, now_as_filetime() - 60 * units_per_second);
  }
  parked_thread idle;
  const times_result idle_times = thread_times(as_handle(idle.tid()));
  ASSERT_TRUE(idle_times.ok);
  EXPECT_LT(idle_times.kernel + idle_times.user, units_per_second / 10);

  busy.finish();
  // An ended thread can stay visible for a moment, so the id is polled until it is refused; only
  // then are the error and the handle checked.
  EXPECT_TRUE(eventually([&] { return !thread_times(by_id).ok; }));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), thread_times(by_id).error);
  EXPECT_FALSE(thread_times(busy.handle()).ok);
}

TEST(real_thread_times, refuse_what_is_no_thread) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // In turn: null, a kernel object that is no thread, the invalid handle, an id above any that
  // Linux gives out, and a value whose low 32 bits are zero, which would turn into 0 if it were
  // cut to an id.
  const HANDLE values[] = {nullptr, event, INVALID_HANDLE_VALUE, as_handle(0x7FFFFFFF),
                           reinterpret_cast<HANDLE>(uintptr_t(1) << 33)};
  for (HANDLE value : values) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(value));
    const times_result times = thread_times(value);
    EXPECT_FALSE(times.ok);
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), times.error);
  }
  FILETIME time;
  SetLastError(0);
  // own_pid names a live thread, so the missing exit time pointer is what gets refused, with a
  // different error from a bad handle.
  EXPECT_FALSE(GetThreadTimes(as_handle(own_pid), &time, &time, nullptr, &time));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  CloseHandle(event);
}

// The numbers are read from the last ')' on, however the thread has named itself.
TEST(real_thread_times, survive_odd_thread_names) {
  // The stat file puts the name in parentheses before the numbers, so "a) b (c" reads as "(a) b
  // (c)" and its first ')' lies inside the name. PR_SET_NAME keeps 15 bytes, which cuts the third
  // name to "123456789 (abcd".
  const char* names[] = {"a) b (c", "      ", "123456789 (abcdefgh", "two\nlines", ")", "(("};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    parked_thread named([name] {
      // PR_SET_NAME acts on the calling thread, so the call has to be made inside the parked
      // thread.
      prctl(PR_SET_NAME, name, 0, 0, 0);
      burn_cpu(0.05);
    });
    ASSERT_TRUE(listed_as_thread_of(named.tid(), own_pid));
    const times_result times = thread_times(as_handle(named.tid()));
    ASSERT_TRUE(times.ok) << times.error;
    EXPECT_GT(times.kernel + times.user, 0u);
    EXPECT_LT(times.kernel + times.user, units_per_second);
  }
}

void name_child() { prctl(PR_SET_NAME, "kid) (x", 0, 0, 0); }

TEST(real_thread_times, other_processes_need_all_access) {
  parked_child child(name_child);
  const DWORD pid = static_cast<DWORD>(child.pid());
  ASSERT_TRUE(eventually([pid] { return listed_as_thread_of(pid, pid); }));
  {
    // The inner scope must end before all_access is set below, since each scope puts back the mask
    // it found.
    access_scope access(own_access);
    const times_result denied = thread_times(as_handle(pid));
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), denied.error);
  }
  access_scope access(all_access);
  EXPECT_TRUE(thread_times(as_handle(pid)).ok);
  child.end();
  // Access is still granted here, so the refusal now comes from the ended process, and the error
  // changes from access denied to invalid handle.
  const times_result gone = thread_times(as_handle(pid));
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), gone.error);
  EXPECT_EQ(u"<absent>", listed_name(pid));
}

// Walks and reads this process's threads; the ids whose times could be read.
std::set<DWORD> read_own_threads() {
  std::set<DWORD> read;
  for (const THREADENTRY32& record : all_threads()) {
    // The owner is tested first, so times are asked only for this process's threads. A thread that
    // ends between the walk and the read is left out.
    if (record.th32OwnerProcessID == own_pid && thread_times(as_handle(record.th32ThreadID)).ok)
      read.insert(record.th32ThreadID);
  }
  return read;
}

TEST(real_thread_times, thousands_of_threads_are_all_read_and_leave_no_descriptor) {
  { parked_thread first; }  // the kernel stand-in's own descriptors for threads now exist
  // This walk comes before the count so that descriptors which stay open after a first walk belong
  // to the baseline.
  read_own_threads();
  const size_t descriptors_before = open_descriptor_count();
  {
    std::vector<std::unique_ptr<parked_thread>> threads;
    for (int i = 0; i < 3000; ++i) threads.push_back(std::make_unique<parked_thread>());
    const std::set<DWORD> read = read_own_threads();
    for (const auto& thread : threads) ASSERT_EQ(1u, read.count(thread->tid())) << thread->tid();
  }
  // Ended threads may linger in /proc for a moment; the walk after they are gone lets their files go.
  EXPECT_TRUE(eventually([&] {
    read_own_threads();
    return open_descriptor_count() <= descriptors_before;
  })) << open_descriptor_count()
      << " descriptors, " << descriptors_before << " before";
}

}  // namespace
