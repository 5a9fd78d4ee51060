// The arithmetic of one pass: thread-time growth to whole percentages of the elapsed ticks.
#include "scripted_run.h"
#include "usage_arithmetic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace monitor_testing;

namespace {

// One thread's readings in the two snapshots, in 100 ns units.
struct thread_growth {
  ULONGLONG kernel_before, kernel_after;
  ULONGLONG user_before, user_after;
};

struct percent_case {
  const char* what;
  std::vector<thread_growth> threads;  // of the one process; no thread can run longer than the span
  DWORD first_tick, elapsed;
  DWORD kernel_percent, user_percent;
  unsigned int total;
};

const ULONGLONG ms = 10000;
const ULONGLONG above_32_bits = 0x100000000ull;

const percent_case percent_cases[] = {
    // Single precision, quotient first: 1590/3000 is 0.52999997f, times 100 is 52.999996f.
    {"1590 of 3000 kernel", {{0, 1590 * ms, 0, 0}}, 1000, 3000, 52, 0, 52},
    {"1770 of 3000 user", {{0, 0, 0, 1770 * ms}}, 1000, 3000, 0, 58, 58},
    {"53 of 100", {{0, 53 * ms, 0, 0}}, 1000, 100, 52, 0, 52},
    {"1500 of 3000", {{0, 1500 * ms, 0, 0}}, 1000, 3000, 50, 0, 50},
    {"total from summed ms", {{0, 1590 * ms, 0, 0}, {0, 0, 0, 1770 * ms}}, 1000, 3000, 52, 58, 112},
    {"beyond 100 is not clamped", {{0, 0, 0, 1550 * ms}, {0, 0, 0, 1550 * ms}}, 1000, 3000, 0, 103, 103},
    {"tick counter wraps", {{0, 3072 * ms, 0, 0}}, 0xFFFFFF00u, 3072, 100, 0, 100},
    {"readings are whole ms before the difference", {{19999, 20000, 0, 0}}, 1000, 100, 1, 0, 1},
    {"growth within one ms adds nothing", {{10001, 19999, 0, 0}}, 1000, 100, 0, 0, 0},
    {"times beyond 32 bits of 100 ns",
     {{above_32_bits, above_32_bits + 1590 * ms, 0, 0}, {0, 0, above_32_bits, above_32_bits + 1770 * ms}}, 1000,
     3000, 52, 58, 112},
    {"empty span reports 0", {{0, 5 * ms, 0, 5 * ms}}, 1000, 0, 0, 0, 0},
    {"kernel time went back: another thread", {{2000 * ms, 1000 * ms, 0, 500 * ms}}, 1000, 3000, 0, 0, 0},
    {"user time went back: another thread", {{0, 500 * ms, 2000 * ms, 1000 * ms}}, 1000, 3000, 0, 0, 0},
    // Kernel and user time of one thread together fill the span, and a scheduler tick or two of rounding
    // (25 ms) is allowed above it; beyond that the id names a thread that brought earlier time with it.
    {"one thread fills the span and the slack", {{0, 1525 * ms, 0, 1500 * ms}}, 1000, 3000, 50, 50, 100},
    {"one thread beyond the span: another thread", {{0, 1526 * ms, 0, 1500 * ms}}, 1000, 3000, 0, 0, 0},
    {"others of the process still count", {{0, 60000 * ms, 0, 0}, {0, 0, 0, 300 * ms}}, 1000, 3000, 0, 10, 10},
    {"after an exec the first id brings a minute", {{0, 100 * ms, 0, 59000 * ms}}, 1000, 3000, 0, 0, 0},
    {"huge growth in a tiny span is another thread", {{0, 0, 0, 4000000000ull * ms}}, 1000, 1, 0, 0, 0},
    {"many threads beyond 100 in a tiny span", std::vector<thread_growth>(50, {0, 0, 0, 26 * ms}), 1000, 1, 0,
     130000, 130000},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// percent_case; failures then show the row's description.
void PrintTo(const percent_case& c, std::ostream* out) { *out << c.what; }

class usage_percentages : public ::testing::TestWithParam<percent_case> {};

process_list one_process(const std::vector<thread_growth>& threads, bool after) {
  std::vector<ce_testing::fake_thread> readings;
  for (size_t i = 0; i < threads.size(); ++i) {
    ce_testing::fake_thread thread;
    thread.tid = static_cast<DWORD>(21 + i);
    thread.kernel_100ns = after ? threads[i].kernel_after : threads[i].kernel_before;
    thread.user_100ns = after ? threads[i].user_after : threads[i].user_before;
    readings.push_back(thread);
  }
  return {process(20, TEXT("app.exe"), readings)};
}

TEST_P(usage_percentages, one_process_one_pass) {
  const percent_case& c = GetParam();
  ce_testing::fake_process_table table;
  usage_monitor monitor;
  scripted_pass pass;
  pass.table = one_process(c.threads, true);
  pass.elapsed = c.elapsed;

  const std::vector<pass_report> reports = run_passes(monitor, table, one_process(c.threads, false), {pass}, c.first_tick);

  ASSERT_EQ(1u, reports.size());
  const usage_map& usage = reports[0].usage;
  ASSERT_EQ(1u, usage.size());
  const process_usage& app = usage.at(TEXT("app.exe"));
  EXPECT_EQ(c.kernel_percent, app.kernel_percent);
  EXPECT_EQ(c.user_percent, app.user_percent);
  EXPECT_EQ(c.total, reports[0].total);
}

// A percentage too large for 32 bits, which no pass can reach any more, still converts without overflow.
TEST(percent_of, saturates_below_two_to_the_32) {
  EXPECT_EQ(4294967040u, percent_of(4000000000u, 1));
  EXPECT_EQ(0u, percent_of(500, 0));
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
