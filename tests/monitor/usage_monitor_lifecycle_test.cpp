// Starting, stopping, restarting and destroying the monitor, with the failures of its kernel objects.
#include "scripted_run.h"

#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace monitor_testing;

namespace {

const std::chrono::seconds patience(60);
const DWORD forever_ms = 600000;  // an interval no test waits out

// Counts events of another thread and lets the test wait for a number of them.
class event_count {
 public:
  void add() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_count;
    m_changed.notify_all();
  }
  bool wait_for(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, patience, [&] { return m_count >= count; });
  }
  int count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_count = 0;
};

class sample_counter : public event_count {
 public:
  usage_callback callback() {
    return boost::bind(&sample_counter::on_sample, this, boost::placeholders::_1, boost::placeholders::_2);
  }

 private:
  void on_sample(const usage_map&, unsigned int) { add(); }
};

// A one-shot signal between threads.
class latch {
 public:
  void open() { m_opened.add(); }
  bool wait() { return m_opened.wait_for(1); }
  bool is_open() { return m_opened.count() > 0; }

 private:
  event_count m_opened;
};

class usage_monitor_lifecycle : public ::testing::Test {
 protected:
  usage_monitor_lifecycle() : handles_before(ce_testing::open_handle_count()) {
    table.set({process(10, TEXT("app.exe"), {thread_ms(11, 0, 0)})});
  }
  ~usage_monitor_lifecycle() override {
    ce_testing::set_tick_source(std::function<DWORD()>());
    table.set_thread_walk_hook(std::function<void()>());
  }

  // Opens set_up at the worker's second tick reading, which follows its set-up right before the first wait
  // (the first one opens the set-up thread walk).
  void signal_set_up() {
    ce_testing::set_tick_source([this] {
      if (++tick_readings == 2) set_up.open();
      return DWORD(1000);
    });
  }

  // Holds the worker inside the thread walk of its first pass (opening in_pass) until release opens.
  void hold_worker_in_first_pass() {
    signal_set_up();
    table.set_thread_walk_hook([this] {
      if (!set_up.is_open() || in_pass.is_open()) return;
      in_pass.open();
      release.wait();
    });
  }

  const size_t handles_before;
  std::atomic<int> tick_readings{0};
  ce_testing::fake_process_table table;
  sample_counter samples;
  latch set_up, in_pass, release;
};

TEST_F(usage_monitor_lifecycle, interval_is_1000_until_a_start_sets_it) {
  usage_monitor monitor;
  EXPECT_EQ(1000u, monitor.interval());
  monitor.start(samples.callback(), 250);
  EXPECT_EQ(250u, monitor.interval());
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  EXPECT_EQ(250u, monitor.interval());
}

TEST_F(usage_monitor_lifecycle, stop_without_start_succeeds_at_once) {
  usage_monitor monitor;
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  EXPECT_EQ(TRUE, monitor.stop(0));
}

TEST_F(usage_monitor_lifecycle, stop_during_the_wait_ends_without_another_callback) {
  signal_set_up();
  usage_monitor monitor;
  monitor.start(samples.callback(), forever_ms);
  ASSERT_TRUE(set_up.wait());

  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  EXPECT_EQ(0, samples.count());
  EXPECT_EQ(TRUE, monitor.stop(0));  // the ended worker's handle stays signalled
}

TEST_F(usage_monitor_lifecycle, stop_during_a_pass_lets_the_pass_report) {
  hold_worker_in_first_pass();
  usage_monitor monitor;
  monitor.start(samples.callback(), 1);
  ASSERT_TRUE(in_pass.wait());

  EXPECT_EQ(FALSE, monitor.stop(0));  // the worker is held inside its pass
  release.open();
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  EXPECT_EQ(1, samples.count());
}

TEST_F(usage_monitor_lifecycle, restart_measures_against_new_set_up_snapshots) {
  usage_monitor monitor;
  const process_list at_first = {process(10, TEXT("app.exe"), {thread_ms(11, 0, 0)})};
  scripted_pass first;
  first.table = {process(10, TEXT("app.exe"), {thread_ms(11, 600, 0)})};
  ASSERT_EQ(1u, run_passes(monitor, table, at_first, {first}).size());

  // Time that passes while the monitor is stopped is not reported after the restart.
  const process_list at_restart = {process(10, TEXT("app.exe"), {thread_ms(11, 2400, 0)})};
  scripted_pass after_restart;
  after_restart.table = {process(10, TEXT("app.exe"), {thread_ms(11, 2700, 0)})};
  const std::vector<pass_report> reports = run_passes(monitor, table, at_restart, {after_restart});

  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(10u, reports[0].usage.at(TEXT("app.exe")).kernel_percent);
}

TEST_F(usage_monitor_lifecycle, start_while_running_ends_the_old_worker_first) {
  usage_monitor monitor;
  sample_counter later;
  monitor.start(samples.callback(), 1);
  ASSERT_TRUE(samples.wait_for(2));

  monitor.start(later.callback(), 1);
  const int old_worker_samples = samples.count();
  ASSERT_TRUE(later.wait_for(3));
  EXPECT_EQ(old_worker_samples, samples.count());
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
}

TEST_F(usage_monitor_lifecycle, destroying_a_running_monitor_waits_for_its_worker) {
  hold_worker_in_first_pass();
  std::unique_ptr<usage_monitor> monitor(new usage_monitor);
  monitor->start(samples.callback(), 1);
  ASSERT_TRUE(in_pass.wait());

  latch destroyed;
  std::thread destroyer([&] {
    monitor.reset();
    destroyed.open();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // room for a destructor that does not wait
  EXPECT_FALSE(destroyed.is_open());
  release.open();
  destroyer.join();
  EXPECT_EQ(1, samples.count());  // the pass in progress completes, and no other follows
  EXPECT_EQ(handles_before, ce_testing::open_handle_count());
}

TEST_F(usage_monitor_lifecycle, failed_thread_creation_leaves_the_monitor_idle) {
  usage_monitor monitor;
  {
    ce_testing::debug_capture debug;
    ce_testing::fail_next_create_thread();
    monitor.start(samples.callback(), 1);
    EXPECT_EQ(FALSE, monitor.stop(INFINITE));
#ifdef _DEBUG
    EXPECT_TRUE(debug.contains("/Thread(30) : Assertion failed")) << debug.text();
#endif
  }
  EXPECT_EQ(0, samples.count());

  monitor.start(samples.callback(), 1);  // a later start runs a worker as usual
  EXPECT_TRUE(samples.wait_for(1));
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
}

TEST_F(usage_monitor_lifecycle, missing_stop_event_ends_the_worker_before_any_pass) {
  ce_testing::fail_next_create_event();
  {
    usage_monitor monitor;
    monitor.start(samples.callback(), 1);
    EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  }
  EXPECT_EQ(0, samples.count());
  EXPECT_EQ(1, table.thread_snapshot_count());  // the set-up snapshot only
  EXPECT_EQ(handles_before, ce_testing::open_handle_count());
}

}  // namespace
