// What a pass lists: which processes and threads count, names, failed snapshots, the span measured.
#include "scripted_run.h"

#include <gtest/gtest.h>

using namespace monitor_testing;

namespace {

// Feeds the monitor scripted process tables and checks which names, percentages and totals each
// pass reports. The fixture's run hands its own table and monitor to run_passes with an initial
// table, the baseline for the first pass, and one scripted_pass per report expected. Thread times
// are in ms, and the default figures fit a span of 3000 ms: growth of 300 shows as 10 percent.
const std::u16string app = TEXT("app.exe");
const std::u16string tool = TEXT("tool.exe");

class usage_pass : public ::testing::Test {
 protected:
  std::vector<pass_report> run(const process_list& initial, const std::vector<scripted_pass>& passes) {
    return run_passes(monitor, table, initial, passes);
  }

  // Sets only the table; a test that needs a failed snapshot or another timing changes the
  // returned object before running it.
  static scripted_pass pass(process_list table_now) {
    scripted_pass next;
    next.table = std::move(table_now);
    return next;
  }

  ce_testing::fake_process_table table;
  usage_monitor monitor;
};

void expect_usage(const usage_map& usage, const std::u16string& name, DWORD kernel, DWORD user) {
  usage_map::const_iterator found = usage.find(name);
  // A failed ASSERT returns from this helper only: it keeps the end iterator from being
  // dereferenced, but the calling test goes on.
  ASSERT_NE(usage.end(), found);
  EXPECT_EQ(kernel, found->second.kernel_percent);
  EXPECT_EQ(user, found->second.user_percent);
}

TEST_F(usage_pass, process_seen_first_counts_from_the_next_pass) {
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0)})};
  // The 900 ms that tool already has when first seen are its baseline, not usage. The second pass
  // counts 1500 - 900 = 600 ms, which is 20 percent.
  const std::vector<pass_report> reports =
      run(initial, {pass({process(10, app, {thread_ms(11, 300, 0)}), process(20, tool, {thread_ms(21, 0, 900)})}),
                    pass({process(10, app, {thread_ms(11, 300, 0)}), process(20, tool, {thread_ms(21, 0, 1500)})})});

  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(1u, reports[0].usage.size());
  expect_usage(reports[0].usage, app, 10, 0);
  EXPECT_EQ(10u, reports[0].total);
  EXPECT_EQ(2u, reports[1].usage.size());
  // A process whose threads did not grow stays listed, with zeros.
  expect_usage(reports[1].usage, app, 0, 0);
  expect_usage(reports[1].usage, tool, 0, 20);
  EXPECT_EQ(20u, reports[1].total);
}

TEST_F(usage_pass, threads_new_or_taken_over_add_nothing) {
  // Thread 12 is new, thread 13's id now names a thread with less time; only thread 11 grew honestly.
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0), thread_ms(13, 900, 900)}),
                                process(30, tool, {thread_ms(31, 0, 0)})};
  // Thread 11 alone gives 300 and 600 ms, so 10 and 20 percent. Thread 13 falls from 900 to 0, a
  // difference that would be huge if taken unsigned. Process 30 is known from the start but its
  // only thread was replaced, so it is listed with zeros.
  const std::vector<pass_report> reports =
      run(initial, {pass({process(10, app, {thread_ms(11, 300, 600), thread_ms(12, 900, 900), thread_ms(13, 0, 0)}),
                          process(30, tool, {thread_ms(32, 1500, 1500)})})});

  ASSERT_EQ(1u, reports.size());
  expect_usage(reports[0].usage, app, 10, 20);
  expect_usage(reports[0].usage, tool, 0, 0);
  EXPECT_EQ(30u, reports[0].total);
}

TEST_F(usage_pass, shared_name_keeps_the_higher_id_and_total_counts_both) {
  // 0x80000001 orders after 7: ids compare unsigned.
  const process_list initial = {process(0x80000001u, app, {thread_ms(0x80000002u, 0, 0)}),
                                process(7, app, {thread_ms(8, 0, 0)})};
  // The higher id used 600 ms of user time and id 7 used 300 ms of kernel time. The entry shows
  // only the former, 20, while the total covers 900 ms, 30. Compared as signed numbers, 0x80000001
  // would be negative and id 7 would win.
  const std::vector<pass_report> reports = run(
      initial,
      {pass({process(0x80000001u, app, {thread_ms(0x80000002u, 0, 600)}), process(7, app, {thread_ms(8, 300, 0)})})});

  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(1u, reports[0].usage.size());
  expect_usage(reports[0].usage, app, 0, 20);
  EXPECT_EQ(30u, reports[0].total);
}

TEST_F(usage_pass, failed_thread_snapshot_empties_two_passes) {
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0)})};
  scripted_pass failing = pass({process(10, app, {thread_ms(11, 300, 0)})});
  failing.failed_thread_snapshots = 1;
  // The second pass has a good snapshot but none before it to compare with, so it only serves as
  // the new baseline. The third counts 900 - 600 = 300 ms, 10 percent, and not the time since
  // set-up.
  const std::vector<pass_report> reports = run(initial, {failing, pass({process(10, app, {thread_ms(11, 600, 0)})}),
                                                         pass({process(10, app, {thread_ms(11, 900, 0)})})});

  ASSERT_EQ(3u, reports.size());
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(reports[i].usage.empty()) << "pass " << i;
    EXPECT_EQ(0u, reports[i].total) << "pass " << i;
  }
  expect_usage(reports[2].usage, app, 10, 0);
  EXPECT_EQ(10u, reports[2].total);
}

TEST_F(usage_pass, failed_process_snapshots_list_nothing_but_count_the_total) {
  // Far more failures than the run makes attempts, so the set-up snapshot fails as well and no
  // name is ever learned. Thread times still come in: 300 + 300 ms per pass give the total of 20.
  table.fail_process_snapshots(1000);
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0)}), process(20, tool, {thread_ms(21, 0, 0)})};
  const std::vector<pass_report> reports =
      run(initial, {pass({process(10, app, {thread_ms(11, 300, 0)}), process(20, tool, {thread_ms(21, 0, 300)})}),
                    pass({process(10, app, {thread_ms(11, 600, 0)}), process(20, tool, {thread_ms(21, 0, 600)})})});

  ASSERT_EQ(2u, reports.size());
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(reports[i].usage.empty()) << "pass " << i;
    EXPECT_EQ(20u, reports[i].total) << "pass " << i;
    // Set-up, then one more attempt for each counted process of each pass.
    EXPECT_EQ(1 + 2 * (i + 1), reports[i].process_snapshots) << "pass " << i;
  }
}

TEST_F(usage_pass, unknown_id_refreshes_the_name_table_once) {
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0)})};
  const process_list with_tool = {process(10, app, {thread_ms(11, 0, 0)}), process(20, tool, {thread_ms(21, 0, 0)})};
  const std::vector<pass_report> reports = run(initial, {pass(with_tool), pass(with_tool), pass(with_tool)});

  // The snapshot counts add up over the whole run, so the 2 repeated in the last pass means that
  // it took none.
  ASSERT_EQ(3u, reports.size());
  EXPECT_EQ(1, reports[0].process_snapshots);  // tool is new: not counted, not looked up
  EXPECT_EQ(2, reports[1].process_snapshots);  // tool's id misses the set-up table
  EXPECT_EQ(2, reports[2].process_snapshots);  // the refreshed table knows it
  expect_usage(reports[1].usage, tool, 0, 0);
  expect_usage(reports[2].usage, tool, 0, 0);
}

TEST_F(usage_pass, span_runs_from_the_reading_after_the_previous_callback) {
  const process_list initial = {process(10, app, {thread_ms(11, 0, 0)})};
  scripted_pass first = pass({process(10, app, {thread_ms(11, 0, 0)})});
  first.after_snapshot = 1000;  // time spent on the pass after its snapshot, callback included
  scripted_pass second = pass({process(10, app, {thread_ms(11, 1590, 0)})});
  second.elapsed = 3000;
  const std::vector<pass_report> reports = run(initial, {first, second});

  ASSERT_EQ(2u, reports.size());
  // 1590 of 3000 ms is just under 53 in single precision and is cut to 52. Had the span included
  // the 1000 ms after the first snapshot, 1590 of 4000 would give 39.
  expect_usage(reports[1].usage, app, 52, 0);
}

}  // namespace

// A thread may run from its reading in the previous walk to its reading in this one: the bound on its
// growth runs from before the previous walk, through that pass's own work, to after this walk.
TEST_F(usage_pass, a_thread_may_grow_by_the_whole_span_between_its_readings) {
  struct span_case {
    DWORD first_walk, first_after_snapshot, second_walk;
    ULONGLONG grown_ms;
    DWORD user_percent;  // of the 3000 elapsed ticks; 0 when the growth is beyond the span
  };
  const span_case cases[] = {
      {200, 1000, 0, 4225, 140},  // 200 + 1000 + 3000 ticks, and the slack
      {200, 1000, 0, 4226, 0},
      {0, 0, 500, 3025, 100},  // this pass's walk lies inside its elapsed ticks
      {0, 0, 500, 3026, 0},
  };
  for (const span_case& c : cases) {
    SCOPED_TRACE(c.grown_ms);
    const process_list initial = {process(10, app, {thread_ms(11, 0, 0)})};
    scripted_pass first = pass({process(10, app, {thread_ms(11, 0, 0)})});
    first.walk = c.first_walk;
    first.after_snapshot = c.first_after_snapshot;
    scripted_pass second = pass({process(10, app, {thread_ms(11, 0, c.grown_ms)})});
    second.walk = c.second_walk;
    const std::vector<pass_report> reports = run(initial, {first, second});
    ASSERT_EQ(2u, reports.size());
    expect_usage(reports[1].usage, app, 0, c.user_percent);
    EXPECT_EQ(c.user_percent, reports[1].total);
  }
}

// A second thread that execs takes over the first thread's id with the minute it has spent; the pass
// that spans the exec counts that id as a new thread, and the pass after it counts it again.
TEST_F(usage_pass, exec_from_a_second_thread_shows_no_impossible_share) {
  const process_list initial = {process(10, app, {thread_ms(10, 5, 5), thread_ms(12, 0, 57000)}),
                                process(20, tool, {thread_ms(21, 0, 0)})};
  const std::vector<pass_report> reports =
      run(initial, {pass({process(10, app, {thread_ms(10, 5, 5), thread_ms(12, 0, 60000)}),
                          process(20, tool, {thread_ms(21, 0, 300)})}),
                    pass({process(10, app, {thread_ms(10, 10, 61500)}), process(20, tool, {thread_ms(21, 0, 600)})}),
                    pass({process(10, app, {thread_ms(10, 10, 63000)}), process(20, tool, {thread_ms(21, 0, 900)})})});

  ASSERT_EQ(3u, reports.size());
  expect_usage(reports[0].usage, app, 0, 100);
  EXPECT_EQ(110u, reports[0].total);
  expect_usage(reports[1].usage, app, 0, 0);
  expect_usage(reports[1].usage, tool, 0, 10);
  EXPECT_EQ(10u, reports[1].total);
  expect_usage(reports[2].usage, app, 0, 50);
  EXPECT_EQ(60u, reports[2].total);
}
