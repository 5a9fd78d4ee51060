// The thread wrapper: one run of a copied function object on a new thread, joins, and the work item's life.
#include "Thread"

#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Runs the thread wrapper and its entry function with function objects that count their runs and
// can be held midway. Each test shares one probe_state with its work through a shared_ptr, so the
// use count shows when the work item's copies are gone. The state's mutex and condition variable
// pass control between test and worker. A test that needs a running thread clears may_finish
// before creating it, waits for the run to begin, then calls let_finish.
const std::chrono::seconds patience(60);

// Shared by the test and every copy of a probe_work; the copies' lifetimes show the work item's.
struct probe_state {
  std::mutex mutex;
  std::condition_variable changed;
  bool may_finish = true;
  int runs = 0;

  void let_finish() {
    std::lock_guard<std::mutex> lock(mutex);
    may_finish = true;
    changed.notify_all();
  }
};

struct probe_work {
  std::shared_ptr<probe_state> state;
  // Counts the run before blocking, so wait_until_running can return while the thread is still
  // inside the work. The wait gives up the mutex, which let_finish needs; with may_finish left
  // true it returns at once.
  void operator()() const {
    std::unique_lock<std::mutex> lock(state->mutex);
    ++state->runs;
    state->changed.notify_all();
    state->changed.wait(lock, [this] { return state->may_finish; });
  }
};

struct throwing_work {
  std::shared_ptr<probe_state> state;
  void operator()() const { throw std::runtime_error("work failed"); }
};

// Whether only the test still holds the state: every copy inside a work item is gone.
bool work_item_freed(const std::shared_ptr<probe_state>& state) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // Polled, because nothing signals the moment the worker drops its copy, which comes after the
  // work has returned.
  while (state.use_count() > 1) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool wait_until_running(probe_state& state) {
  std::unique_lock<std::mutex> lock(state.mutex);
  return state.changed.wait_for(lock, patience, [&] { return state.runs > 0; });
}

TEST(thread_wrapper, quick_work_runs_once_and_later_joins_return_at_once) {
  auto state = std::make_shared<probe_state>();
  Thread thread(probe_work{state});
  EXPECT_EQ(TRUE, thread.join(INFINITE));
  EXPECT_EQ(TRUE, thread.join(0));
  EXPECT_EQ(TRUE, thread.join(INFINITE));
  EXPECT_EQ(1, state->runs);
  EXPECT_TRUE(work_item_freed(state));
}

TEST(thread_wrapper, join_times_out_on_running_work_and_succeeds_once_it_returns) {
  auto state = std::make_shared<probe_state>();
  state->may_finish = false;
  Thread thread(probe_work{state});
  ASSERT_TRUE(wait_until_running(*state));

  EXPECT_EQ(FALSE, thread.join(0));
  EXPECT_EQ(FALSE, thread.join(20));
  state->let_finish();
  EXPECT_EQ(TRUE, thread.join(INFINITE));
}

TEST(thread_wrapper, releasing_a_running_thread_leaves_it_to_finish_its_work) {
  const size_t handles_before = ce_testing::open_handle_count();
  auto state = std::make_shared<probe_state>();
  state->may_finish = false;
  {
    Thread thread(probe_work{state});
    ASSERT_TRUE(wait_until_running(*state));
  }
  // The work is still blocked here, so a matching count shows that the wrapper's destructor gives
  // its handle back without waiting for the thread.
  EXPECT_EQ(handles_before, ce_testing::open_handle_count());
  state->let_finish();
  EXPECT_TRUE(work_item_freed(state));
  EXPECT_EQ(1, state->runs);
}

TEST(thread_wrapper, failed_creation_frees_the_work_and_join_fails) {
  const size_t handles_before = ce_testing::open_handle_count();
  auto state = std::make_shared<probe_state>();
  ce_testing::debug_capture debug;
  ce_testing::fail_next_create_thread();
  Thread thread(probe_work{state});

  // The temporary probe_work died with the declaration above, so 1 means that the failed creation
  // left no copy behind.
  EXPECT_EQ(1, state.use_count());
  EXPECT_EQ(FALSE, thread.join(INFINITE));
  EXPECT_EQ(FALSE, thread.join(0));
  EXPECT_FALSE(thread.joinable());
  EXPECT_EQ(0, state->runs);
  EXPECT_EQ(handles_before, ce_testing::open_handle_count());
#ifdef _DEBUG
  // The report names the header and the line of the assertion, and carries no expression.
  EXPECT_TRUE(debug.contains("/Thread(30) : Assertion failed")) << debug.text();
  EXPECT_FALSE(debug.contains("Assertion failed:")) << debug.text();
#endif
}

TEST(thread_wrapper, entry_returns_0_and_frees_the_work_item_even_when_run_throws) {
  auto state = std::make_shared<probe_state>();
  // Called directly on the test's own thread, so the item must be gone on return and the count
  // needs no polling.
  EXPECT_EQ(0u, thread_entry(new ThreadFunction<probe_work>(probe_work{state})));
  EXPECT_EQ(1, state->runs);
  EXPECT_EQ(1, state.use_count());

  EXPECT_THROW(thread_entry(new ThreadFunction<throwing_work>(throwing_work{state})), std::runtime_error);
  EXPECT_EQ(1, state.use_count());
}

}  // namespace
