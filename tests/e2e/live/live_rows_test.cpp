// The running program's list of real processes, read from outside: a burner child's row shows the share
// of a core that the kernel accounts to it, processes of one name share a row, rows of ended processes
// go, and the labels agree with the rows.
#include "burner_child.h"
#include "dialog_reader.h"
#include "program_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Below this share of a core the child's figures say little (the machine is too busy to tell).
constexpr double minimum_share = 20.0;

class LiveRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_environment::get(); }
};

// The whole percentage that a cell shows ("37%" -> 37); -1 when it is not one.
long percent(const std::string& cell) {
  if (cell.size() < 2 || cell.back() != '%') return -1;
  char* end = nullptr;
  const long value = std::strtol(cell.c_str(), &end, 10);
  return end == cell.c_str() + cell.size() - 1 ? value : -1;
}

// The child's own account between two readings of the dialog: its processor time as a share of the time
// that passed, which is what a pass between those readings measures.
struct account {
  double user_ms = 0, system_ms = 0;
  std::chrono::steady_clock::time_point when;
};

account account_of(const burner_child& child, const dialog_view& view) {
  return {child.user_ms(), child.system_ms(), view.when};
}

double share(double from_ms, double to_ms, const account& a, const account& b) {
  const double wall_ms = std::chrono::duration<double, std::milli>(b.when - a.when).count();
  return wall_ms > 0 ? (to_ms - from_ms) * 100.0 / wall_ms : 0;
}
double user_share(const account& a, const account& b) { return share(a.user_ms, b.user_ms, a, b); }
double total_share(const account& a, const account& b) { return share(a.user_ms + a.system_ms, b.user_ms + b.system_ms, a, b); }

// Linux counts times in 10 ms ticks, and each reading comes a little after the pass it shows: the bound
// follows the share the kernel gave the child, as the monitor's own live tests do.
double tolerance(double expected) { return 5.0 + 0.2 * expected; }

// Each pass shows as many rows as the count label says, one per executable name.
void expect_labels_agree(const dialog_view& view) {
  EXPECT_EQ(view.process_count(), std::to_string(view.rows().size()));
  EXPECT_GE(percent(view.total()), 0) << view.total();
}

dialog_view start_and_wait_for_first_pass() {
  dialog_view view = wait_for_pass_after(0);
  EXPECT_TRUE(view.complete()) << "no dialog with rows:\n" << view.tree().error;
  return view;
}

TEST_F(LiveRows, ABurnersRowShowsItsOwnShareOfACoreInUserMode) {
  const std::string name = unique_burner_name("one");
  burner_child child(name);
  program_process program;
  const dialog_view first = start_and_wait_for_first_pass();
  ASSERT_TRUE(first.complete());
  const account before = account_of(child, first);
  const dialog_view second = wait_for_pass_after(first.pass());
  const account after = account_of(child, second);
  ASSERT_TRUE(second.complete());
  const window_dump::list_row* row = second.row(name);
  ASSERT_NE(row, nullptr) << "no row " << name;
  ASSERT_EQ(row->texts.size(), 3u);
  expect_labels_agree(second);

  const double expected = user_share(before, after);
  const long user = percent(row->texts[1]), kernel = percent(row->texts[2]);
  std::printf("%s: row user %ld%% kernel %ld%%, the kernel's account %.1f%% user %.1f%% in all\n", name.c_str(), user,
              kernel, expected, total_share(before, after));
  if (total_share(before, after) < minimum_share) GTEST_SKIP() << "the machine left the child too little time";
  EXPECT_NEAR(static_cast<double>(user), expected, tolerance(expected));
  EXPECT_LE(kernel, 10);
}

// Two processes of one executable: one row, holding one of them (the later one in process-id order),
// while the total counts both. Once they end, their row goes with the next pass.
TEST_F(LiveRows, ProcessesOfOneNameShareARowThatGoesWhenTheyEnd) {
  const std::string name = unique_burner_name("twin");
  auto first_child = std::make_unique<burner_child>(name);
  auto second_child = std::make_unique<burner_child>(name);
  const burner_child& kept = first_child->pid() > second_child->pid() ? *first_child : *second_child;
  program_process program;
  const dialog_view first = start_and_wait_for_first_pass();
  ASSERT_TRUE(first.complete());
  const account kept_before = account_of(kept, first);
  const account first_before = account_of(*first_child, first), second_before = account_of(*second_child, first);
  const dialog_view second = wait_for_pass_after(first.pass());
  const account kept_after = account_of(kept, second);
  const account first_after = account_of(*first_child, second), second_after = account_of(*second_child, second);
  ASSERT_TRUE(second.complete());
  expect_labels_agree(second);

  size_t rows_of_name = 0;
  for (const auto& r : second.rows()) rows_of_name += !r.texts.empty() && r.texts.front() == name;
  EXPECT_EQ(rows_of_name, 1u);
  const window_dump::list_row* row = second.row(name);
  ASSERT_NE(row, nullptr);
  const double one = user_share(kept_before, kept_after);
  const double both = total_share(first_before, first_after) + total_share(second_before, second_after);
  const long user = percent(row->texts[1]), total = percent(second.total());
  std::printf("%s: row user %ld%%, the kept child's account %.1f%%; total %ld%%, both children %.1f%%\n", name.c_str(),
              user, one, total, both);
  if (both < 2 * minimum_share) {
    std::printf("the machine left the children too little time to compare their shares\n");
  } else {
    EXPECT_NEAR(static_cast<double>(user), one, tolerance(one));
    EXPECT_GE(static_cast<double>(total), both - tolerance(both));
  }

  // A pass's snapshot is taken an interval after the pass before it ended: the next pass after this
  // reading no longer sees the children.
  first_child->kill_and_reap();
  second_child->kill_and_reap();
  const dialog_view after_end = wait_for_pass_after(second.pass());
  ASSERT_TRUE(after_end.complete());
  EXPECT_EQ(after_end.row(name), nullptr) << "the row of ended processes stayed";
  expect_labels_agree(after_end);
}

}  // namespace
