// The process-name and thread-times snapshots over the fake process table, and the access they run with.
#include "system_snapshots.h"

#include "scripted_run.h"

#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace monitor_testing;

namespace {

// Differs from the full mask 0xFFFFFFFF, so both raising the access and restoring it are visible.
const DWORD ordinary_access = 0x00000005;

// Takes the times in raw 100 ns units, unlike thread_ms, so that exact 64-bit values can be
// checked.
ce_testing::fake_thread raw_thread(DWORD tid, ULONGLONG kernel_100ns, ULONGLONG user_100ns, bool readable = true) {
  ce_testing::fake_thread thread;
  thread.tid = tid;
  thread.kernel_100ns = kernel_100ns;
  thread.user_100ns = user_100ns;
  thread.readable = readable;
  return thread;
}

// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
ULONGLONG count_of(const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

class system_snapshots : public ::testing::Test {
 protected:
  // SetProcPermissions returns the previous access, so one call both sets the test's value and
  // saves the old one. The destructor puts it back even when an assertion ends the test early.
  system_snapshots() : saved_access(SetProcPermissions(ordinary_access)) {}
  ~system_snapshots() override { SetProcPermissions(saved_access); }

  const DWORD saved_access;
  ce_testing::fake_process_table table;
};

TEST_F(system_snapshots, threads_filed_by_owner_then_id_in_unsigned_order) {
  // Ids with the top bit set would sort first if compared as signed numbers; here 0x80000000 must
  // come after 5, and 0x80000009 after 12. The times of thread 7 exceed 32 bits, so losing either
  // half of a FILETIME would show.
  table.set({process(0x80000000u, TEXT("high.exe"), {raw_thread(0x80000009u, 1, 2), raw_thread(12, 3, 4)}),
             process(5, TEXT("low.exe"), {raw_thread(7, 0x123456789ull, 0x987654321ull), raw_thread(6, 5, 6)})});
  const thread_times_map times = snapshot_thread_times();

  ASSERT_EQ(2u, times.size());
  EXPECT_EQ(5u, times.begin()->first);
  EXPECT_EQ(0x80000000u, times.rbegin()->first);
  const auto& low = times.at(5);
  ASSERT_EQ(2u, low.size());
  EXPECT_EQ(6u, low.begin()->first);
  EXPECT_EQ(0x123456789ull, count_of(low.at(7).kernel_time));
  EXPECT_EQ(0x987654321ull, count_of(low.at(7).user_time));
  const auto& high = times.at(0x80000000u);
  EXPECT_EQ(12u, high.begin()->first);
  EXPECT_EQ(0x80000009u, high.rbegin()->first);
}

TEST_F(system_snapshots, unreadable_threads_are_left_out_and_leave_no_empty_owner) {
  table.set({process(10, TEXT("a.exe"), {raw_thread(11, 1, 1, false), raw_thread(12, 1, 1, false)}),
             process(20, TEXT("b.exe"), {raw_thread(21, 1, 1, false), raw_thread(22, 1, 1)})});
  const thread_times_map times = snapshot_thread_times();

  // Process 10 has no readable thread and therefore gets no key at all, while process 20 keeps
  // only thread 22.
  ASSERT_EQ(1u, times.size());
  ASSERT_EQ(1u, times.at(20).size());
  EXPECT_EQ(22u, times.at(20).begin()->first);
}

TEST_F(system_snapshots, failed_snapshots_give_empty_maps_and_restore_access) {
  table.set({process(10, TEXT("a.exe"), {raw_thread(11, 1, 1)})});
  // One failure is queued for each kind of snapshot. The first calls below use them up, and the
  // second calls succeed, which shows that a failure leaves nothing behind that spoils the next
  // snapshot.
  table.fail_process_snapshots(1);
  table.fail_thread_snapshots(1);

  EXPECT_TRUE(snapshot_process_names().empty());
  EXPECT_TRUE(snapshot_thread_times().empty());
  EXPECT_EQ(ordinary_access, GetCurrentPermissions());
  EXPECT_EQ(1u, snapshot_process_names().size());
  EXPECT_EQ(1u, snapshot_thread_times().size());
}

TEST_F(system_snapshots, thread_walk_runs_with_all_access_and_restores_it_when_it_throws) {
  const size_t handles_before = ce_testing::open_handle_count();
  table.set({process(10, TEXT("a.exe"), {raw_thread(11, 1, 1)})});
  // Starts at 0 so that a hook that never ran could not pass for full access.
  DWORD access_in_walk = 0;
  table.set_thread_walk_hook([&] { access_in_walk = GetCurrentPermissions(); });
  snapshot_thread_times();
  EXPECT_EQ(0xFFFFFFFFu, access_in_walk);
  EXPECT_EQ(ordinary_access, GetCurrentPermissions());

  // The exception leaves from the middle of the walk, so access and snapshot handle can only be
  // restored by cleanup during unwinding.
  table.set_thread_walk_hook([] { throw std::bad_alloc(); });
  EXPECT_THROW(snapshot_thread_times(), std::bad_alloc);
  EXPECT_EQ(ordinary_access, GetCurrentPermissions());
  table.set_thread_walk_hook(std::function<void()>());
  // Covers both walks, the completed one and the one cut short: neither may leave a handle open.
  EXPECT_EQ(handles_before, ce_testing::open_handle_count());
}

TEST_F(system_snapshots, names_arrive_whole_under_unsigned_ids) {
  // 259 characters and a terminator fill a buffer of MAX_PATH, 260, so a copy that stops one short
  // would show.
  const std::u16string longest(259, u'n');
  table.set({process(0x80000001u, longest, {raw_thread(1, 0, 0)}), process(3, TEXT("Tool.EXE"), {raw_thread(4, 0, 0)})});
  const process_name_map names = snapshot_process_names();

  ASSERT_EQ(2u, names.size());
  // Id 3 comes before 0x80000001 only under unsigned comparison. The names are compared exactly,
  // so the mixed case of "Tool.EXE" has to survive.
  EXPECT_EQ(3u, names.begin()->first);
  EXPECT_EQ(TEXT("Tool.EXE"), names.at(3));
  EXPECT_EQ(longest, names.at(0x80000001u));
}

}  // namespace
