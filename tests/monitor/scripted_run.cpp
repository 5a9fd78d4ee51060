#include "scripted_run.h"

#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace monitor_testing {

ce_testing::fake_thread thread_ms(DWORD tid, ULONGLONG kernel_ms, ULONGLONG user_ms) {
  ce_testing::fake_thread thread;
  thread.tid = tid;
  // Thread times count units of 100 ns, 10000 to the millisecond: 3 ms becomes 30000.
  thread.kernel_100ns = kernel_ms * 10000;
  thread.user_100ns = user_ms * 10000;
  return thread;
}

ce_testing::fake_process process(DWORD pid, const std::u16string& exe, std::vector<ce_testing::fake_thread> threads) {
  ce_testing::fake_process result;
  result.pid = pid;
  result.exe = exe;
  result.threads = std::move(threads);
  return result;
}

namespace {

// The worker reads the tick count before and after its set-up thread snapshot, then three times per pass:
// before and after the pass's snapshot and after its callback. The clock moves on those readings and puts
// each pass's table in place at the reading right before that pass's snapshot.
class scripted_clock {
 public:
  scripted_clock(ce_testing::fake_process_table& table, const std::vector<scripted_pass>& passes, DWORD first_tick)
      : m_table(table), m_passes(passes), m_now(first_tick) {}

  DWORD read() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t reading = m_readings++;
    if (reading < set_up_readings) return m_now;
    const size_t pass = (reading - set_up_readings) / readings_per_pass;
    if (pass >= m_passes.size()) return m_now;
    const scripted_pass& now = m_passes[pass];
    switch ((reading - set_up_readings) % readings_per_pass) {
      case 0:  // the wait has ended; the walk begins
        m_now += now.elapsed - now.walk;
        prepare(pass);
        break;
      case 1:  // the walk is done
        m_now += now.walk;
        break;
      default:  // the callback has returned
        m_now += now.after_snapshot;
        break;
    }
    return m_now;
  }

 private:
  static const size_t set_up_readings = 2;
  static const size_t readings_per_pass = 3;

  void prepare(size_t pass) {
    const scripted_pass& next = m_passes[pass];
    m_table.set(next.table);
    if (next.failed_thread_snapshots) m_table.fail_thread_snapshots(next.failed_thread_snapshots);
    if (next.failed_process_snapshots) m_table.fail_process_snapshots(next.failed_process_snapshots);
  }

  std::mutex m_mutex;
  ce_testing::fake_process_table& m_table;
  const std::vector<scripted_pass>& m_passes;
  DWORD m_now;
  size_t m_readings = 0;
};

class report_collector {
 public:
  report_collector(ce_testing::fake_process_table& table, size_t wanted) : m_table(table), m_wanted(wanted) {}

  void on_sample(const usage_map& usage, unsigned int total) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Passes beyond the script are dropped, so the result has exactly one report for each scripted
    // pass.
    if (m_reports.size() == m_wanted) return;
    m_reports.push_back(pass_report{usage, total, m_table.process_snapshot_count()});
    if (m_reports.size() == m_wanted) m_done.notify_all();
  }

  bool wait_for_all() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate covers reports that arrived before the wait began as well as spurious
    // wake-ups. The limit of 60 seconds turns a stuck monitor into a test failure instead of a
    // hang.
    return m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_reports.size() == m_wanted; });
  }

  std::vector<pass_report> reports() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  ce_testing::fake_process_table& m_table;
  const size_t m_wanted;
  std::vector<pass_report> m_reports;
};

}  // namespace

std::vector<pass_report> run_passes(usage_monitor& monitor, ce_testing::fake_process_table& table,
                                    const process_list& initial, const std::vector<scripted_pass>& passes,
                                    DWORD first_tick) {
  table.set(initial);
  // The clock holds a mutex and cannot be copied, while std::function needs a copyable target; a
  // shared pointer in the lambda satisfies both.
  auto clock = std::make_shared<scripted_clock>(table, passes, first_tick);
  ce_testing::set_tick_source([clock] { return clock->read(); });
  report_collector collector(table, passes.size());
  monitor.start(boost::bind(&report_collector::on_sample, &collector, boost::placeholders::_1,
                            boost::placeholders::_2),
                1);
  // This check does not return on failure, so the monitor is still stopped before the collector it
  // calls is destroyed.
  EXPECT_TRUE(collector.wait_for_all()) << "the scripted passes did not all report";
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  // Takes the scripted clock out of use, because it refers to the caller's table and passes, which
  // may not outlive this call.
  ce_testing::set_tick_source(std::function<DWORD()>());
  return collector.reports();
}

}  // namespace monitor_testing
