// The toolhelp calls themselves: record layout, snapshot handles, positions and the refusals.
#include <ce_testing/process_table.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

// Pins the record sizes and offsets, then drives the toolhelp calls against a fake process table
// holding process 40 with threads 41 and 42, so that ids, order and counts are known exactly. The
// fixture sets up that table anew for each test. The tests take snapshots, step through them with
// First and Next, and close them, checking which handles and records are refused, with which
// error, and that a refusal leaves the position alone.
static_assert(sizeof(PROCESSENTRY32) == 564, "device layout");
static_assert(sizeof(THREADENTRY32) == 36, "device layout");

TEST(toolhelp_records, keep_the_device_layout) {
  EXPECT_EQ(564u, sizeof(PROCESSENTRY32));
  EXPECT_EQ(36u, sizeof(THREADENTRY32));
  EXPECT_EQ(36u, offsetof(PROCESSENTRY32, szExeFile));
  // The name starts at 36 and takes 260 characters of 2 bytes, which gives 556; the remaining 8
  // bytes make up the 564.
  EXPECT_EQ(556u, offsetof(PROCESSENTRY32, th32MemoryBase));
  EXPECT_EQ(32u, offsetof(THREADENTRY32, th32CurrentProcessID));
  EXPECT_EQ(0x40000002u, DWORD(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS));
  EXPECT_EQ(4u, DWORD(TH32CS_SNAPTHREAD));
}

ce_testing::fake_process two_thread_process() {
  ce_testing::fake_process process;
  process.pid = 40;
  process.exe = u"two.exe";
  // The order matters: the position test expects 41 from First and 42 from Next.
  process.threads = {{41, 0, 0, true}, {42, 0, 0, true}};
  return process;
}

class snapshot_handles : public ::testing::Test {
 protected:
  snapshot_handles() : table({two_thread_process()}) {}
  ce_testing::fake_process_table table;
};

// Every call refuses what is not an open snapshot, including a kernel handle and a closed snapshot.
TEST_F(snapshot_handles, calls_refuse_values_that_are_not_open_snapshots) {
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE closed = CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, closed);
  ASSERT_TRUE(CloseToolhelp32Snapshot(closed));
  // 41 is the id of a thread in the table, yet it is no snapshot; closed was a valid snapshot
  // until just before.
  const HANDLE values[] = {INVALID_HANDLE_VALUE, nullptr, event, closed, as_handle(41)};
  for (HANDLE value : values) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(value));
    PROCESSENTRY32 process;
    // The size is correct in both records, so the handle is the only reason left for a refusal.
    process.dwSize = sizeof(process);
    THREADENTRY32 thread;
    thread.dwSize = sizeof(thread);
    const BOOL results[] = {Process32First(value, &process), Process32Next(value, &process),
                            Thread32First(value, &thread), Thread32Next(value, &thread)};
    for (BOOL result : results) EXPECT_FALSE(result);
    // Cleared so that the code read below comes from this close and not from the four calls before
    // it.
    SetLastError(0);
    EXPECT_FALSE(CloseToolhelp32Snapshot(value));
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  }
  SetLastError(0);
  THREADENTRY32 thread;
  thread.dwSize = sizeof(thread);
  // The loop checks the error code of the close alone; this checks that a walking call on a closed
  // snapshot sets the same one.
  EXPECT_FALSE(Thread32Next(closed, &thread));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  CloseHandle(event);
}

TEST_F(snapshot_handles, lie_outside_the_kernel_handle_and_id_ranges_and_are_distinct) {
  const HANDLE first = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  const HANDLE second = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  // Both snapshots are open at this point, so they cannot share a value.
  EXPECT_NE(first, second);
  for (HANDLE h : {first, second}) {
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    // A value above 32 bits cannot equal a thread or process id, which is a DWORD.
    EXPECT_GT(reinterpret_cast<uintptr_t>(h), uintptr_t(0xFFFFFFFFu));
    // The refused CloseHandle must also leave the snapshot open, since the proper close on the
    // next line has to succeed.
    EXPECT_FALSE(CloseHandle(h));  // not a kernel handle
    EXPECT_TRUE(CloseToolhelp32Snapshot(h));
  }
}

TEST_F(snapshot_handles, a_record_of_the_wrong_size_is_refused_and_keeps_the_position) {
  // Both lists are requested so that the process calls below are refused for their record and not
  // for a missing list.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | TH32CS_SNAPPROCESS, 0);
  THREADENTRY32 thread;
  thread.dwSize = sizeof(thread);
  ASSERT_TRUE(Thread32First(snapshot, &thread));
  EXPECT_EQ(41u, thread.th32ThreadID);

  // With a record of 36 bytes these are 0, 32, 40 and the largest DWORD; a larger size is refused
  // just like a smaller one.
  const DWORD wrong_sizes[] = {0, sizeof(THREADENTRY32) - 4, sizeof(THREADENTRY32) + 4, 0xFFFFFFFF};
  for (DWORD size : wrong_sizes) {
    thread.dwSize = size;
    SetLastError(0);
    EXPECT_FALSE(Thread32Next(snapshot, &thread));
    EXPECT_EQ(DWORD(ERROR_BAD_LENGTH), GetLastError());
  }
  PROCESSENTRY32 process;
  process.dwSize = sizeof(THREADENTRY32);
  EXPECT_FALSE(Process32First(snapshot, &process));
  EXPECT_EQ(DWORD(ERROR_BAD_LENGTH), GetLastError());
  SetLastError(0);
  EXPECT_FALSE(Process32First(snapshot, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());

  thread.dwSize = sizeof(thread);
  // First gave 41, and 42 comes now although several calls were refused in between, so none of
  // them moved the thread position.
  ASSERT_TRUE(Thread32Next(snapshot, &thread));
  EXPECT_EQ(42u, thread.th32ThreadID);
  EXPECT_EQ(40u, thread.th32OwnerProcessID);
  EXPECT_EQ(sizeof(THREADENTRY32), thread.dwSize);
  SetLastError(0);
  EXPECT_FALSE(Thread32Next(snapshot, &thread));
  EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
  // The walk has just run off the end, and First still goes back to 41.
  ASSERT_TRUE(Thread32First(snapshot, &thread));  // First starts over
  EXPECT_EQ(41u, thread.th32ThreadID);
  CloseToolhelp32Snapshot(snapshot);
}

TEST_F(snapshot_handles, a_snapshot_holds_only_the_lists_asked_for) {
  const HANDLE processes_only = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  THREADENTRY32 thread;
  thread.dwSize = sizeof(thread);
  SetLastError(0);
  EXPECT_FALSE(Thread32First(processes_only, &thread));
  // A list that was not asked for looks like an empty one: the handle is accepted and the walk
  // ends at once.
  EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
  PROCESSENTRY32 process;
  process.dwSize = sizeof(process);
  ASSERT_TRUE(Process32First(processes_only, &process));
  EXPECT_EQ(40u, process.th32ProcessID);
  // The thread count is part of the process record, so it is filled in even though this snapshot
  // has no thread list.
  EXPECT_EQ(2u, process.cntThreads);
  EXPECT_EQ(u"two.exe", name_of(process));
  CloseToolhelp32Snapshot(processes_only);
}

// Snapshots stay whole and private to their handle while others are taken and closed around them.
TEST_F(snapshot_handles, snapshot_content_is_fixed_when_it_is_taken) {
  const HANDLE before = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  // Empties the table while the first snapshot is open. A new snapshot then lists no threads, but
  // the old one must still give its two.
  table.set({});
  EXPECT_TRUE(all_threads().empty());
  THREADENTRY32 thread;
  thread.dwSize = sizeof(thread);
  int count = 0;
  for (BOOL more = Thread32First(before, &thread); more; more = Thread32Next(before, &thread)) ++count;
  EXPECT_EQ(2, count);
  CloseToolhelp32Snapshot(before);
}

}  // namespace
