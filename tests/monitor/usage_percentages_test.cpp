// The arithmetic of one pass: thread-time growth to whole percentages of the elapsed ticks.
#include "scripted_run.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace monitor_testing;

namespace {

// Takes one thread of one process through a single pass for each row of a table and compares the
// reported percentages and total with that row. The before times go into the initial table and the
// after times into the pass's table, while first_tick and elapsed set the clock readings. Rows are
// filled by position, so a change in the order of these fields must be made in every row too.
struct percent_case {
  const char* what;
  ULONGLONG kernel_before, kernel_after;  // 100 ns units
  ULONGLONG user_before, user_after;
  DWORD first_tick, elapsed;
  DWORD kernel_percent, user_percent;
  unsigned int total;
};

const ULONGLONG ms = 10000;
const ULONGLONG above_32_bits = 0x100000000ull;

// The total is worked out from the summed ms, not from the two percentages: 1590 + 1770 = 3360 of
// 3000 gives 112, where 52 + 58 would be 110. In the wrap row the counter goes from 0xFFFFFF00 to
// 0xB00, and the unsigned difference is still 3072. The last row's 4294967040 is the largest float
// below 2^32.
const percent_case percent_cases[] = {
    // Single precision, quotient first: 1590/3000 is 0.52999997f, times 100 is 52.999996f.
    {"1590 of 3000 kernel", 0, 1590 * ms, 0, 0, 1000, 3000, 52, 0, 52},
    {"1770 of 3000 user", 0, 0, 0, 1770 * ms, 1000, 3000, 0, 58, 58},
    {"53 of 100", 0, 53 * ms, 0, 0, 1000, 100, 52, 0, 52},
    {"1500 of 3000", 0, 1500 * ms, 0, 0, 1000, 3000, 50, 0, 50},
    {"total from summed ms", 0, 1590 * ms, 0, 1770 * ms, 1000, 3000, 52, 58, 112},
    {"beyond 100 is not clamped", 0, 0, 0, 3100 * ms, 1000, 3000, 0, 103, 103},
    {"tick counter wraps", 0, 3072 * ms, 0, 0, 0xFFFFFF00u, 3072, 100, 0, 100},
    {"readings are whole ms before the difference", 19999, 20000, 0, 0, 1000, 100, 1, 0, 1},
    {"growth within one ms adds nothing", 10001, 19999, 0, 0, 1000, 100, 0, 0, 0},
    {"times beyond 32 bits of 100 ns", above_32_bits, above_32_bits + 1590 * ms, above_32_bits,
     above_32_bits + 1770 * ms, 1000, 3000, 52, 58, 112},
    {"empty span reports 0", 0, 500 * ms, 0, 500 * ms, 1000, 0, 0, 0, 0},
    {"kernel time went back: another thread", 2000 * ms, 1000 * ms, 0, 500 * ms, 1000, 3000, 0, 0, 0},
    {"user time went back: another thread", 0, 500 * ms, 2000 * ms, 1000 * ms, 1000, 3000, 0, 0, 0},
    {"tiny span with huge growth saturates", 0, 0, 0, 4000000000ull * ms, 1000, 1, 0, 4294967040u, 4294967040u},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// percent_case; failures then show the row's description.
void PrintTo(const percent_case& c, std::ostream* out) { *out << c.what; }

class usage_percentages : public ::testing::TestWithParam<percent_case> {};

ce_testing::fake_thread thread_at(ULONGLONG kernel, ULONGLONG user) {
  ce_testing::fake_thread thread;
  // The same id before and after; otherwise the second reading would count as a new thread and add
  // nothing.
  thread.tid = 21;
  thread.kernel_100ns = kernel;
  thread.user_100ns = user;
  return thread;
}

TEST_P(usage_percentages, one_process_one_pass) {
  const percent_case& c = GetParam();
  ce_testing::fake_process_table table;
  usage_monitor monitor;
  const process_list before = {process(20, TEXT("app.exe"), {thread_at(c.kernel_before, c.user_before)})};
  scripted_pass pass;
  pass.table = {process(20, TEXT("app.exe"), {thread_at(c.kernel_after, c.user_after)})};
  pass.elapsed = c.elapsed;

  const std::vector<pass_report> reports = run_passes(monitor, table, before, {pass}, c.first_tick);

  ASSERT_EQ(1u, reports.size());
  const usage_map& usage = reports[0].usage;
  ASSERT_EQ(1u, usage.size());
  const process_usage& app = usage.at(TEXT("app.exe"));
  EXPECT_EQ(c.kernel_percent, app.kernel_percent);
  EXPECT_EQ(c.user_percent, app.user_percent);
  EXPECT_EQ(c.total, reports[0].total);
}

INSTANTIATE_TEST_SUITE_P(cases, usage_percentages, ::testing::ValuesIn(percent_cases),
                         [](const ::testing::TestParamInfo<percent_case>& info) {
                           std::string name = info.param.what;
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique: "53 of 100" becomes 53_of_100. Descriptions that differ only
                           // in punctuation would collide.
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
