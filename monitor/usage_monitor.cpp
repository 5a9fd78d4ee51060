#include "usage_monitor.h"

#include "system_snapshots.h"
#include "usage_arithmetic.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

namespace {

struct process_growth {
  DWORD kernel_ms;
  DWORD user_ms;
};

typedef thread_times_map::mapped_type process_threads;

// The ticks of one pass: the span its percentages are taken of, and the longest time any thread can
// have run between its readings in the two snapshots (from before the previous walk to after this one).
struct pass_ticks {
  DWORD elapsed;
  DWORD thread_span;
};

// Thread times advance in whole scheduler ticks (10 ms at the coarsest) and the kernel and user parts are
// rounded apart, so an honest growth can read up to two ticks, plus the millisecond roundings, above the
// span that the tick count measured.
const ULONGLONG growth_slack_ms = 25;

// A reading that is not the continuation of the earlier one: its time went back, or it grew by more than
// a thread can run in the span. Either way the id now names another thread, as after an exec from a
// second thread, when that thread takes over the first thread's id with all the time it had spent.
bool is_another_thread(const thread_times& was, const thread_times& is, DWORD kernel_ms, DWORD user_ms,
                       DWORD thread_span) {
  if (filetime_went_back(was.kernel_time, is.kernel_time) || filetime_went_back(was.user_time, is.user_time))
    return true;
  return ULONGLONG(kernel_ms) + user_ms > thread_span + growth_slack_ms;
}

// Growth of the threads present in both readings; a new thread that took over an id adds nothing.
process_growth growth_of(const process_threads& previous, const process_threads& current, DWORD thread_span) {
  process_growth growth = {0, 0};
  for (process_threads::const_iterator now = current.begin(); now != current.end(); ++now) {
    process_threads::const_iterator before = previous.find(now->first);
    if (before == previous.end()) continue;
    const thread_times& was = before->second;
    const thread_times& is = now->second;
    const DWORD kernel_ms = filetime_to_ms(is.kernel_time) - filetime_to_ms(was.kernel_time);
    const DWORD user_ms = filetime_to_ms(is.user_time) - filetime_to_ms(was.user_time);
    if (is_another_thread(was, is, kernel_ms, user_ms, thread_span)) continue;
    growth.kernel_ms += kernel_ms;
    growth.user_ms += user_ms;
  }
  return growth;
}

// The process's name, taking a fresh name table once when the one held does not know the id.
const std::basic_string<WCHAR>* name_of(DWORD process_id, process_name_map& names) {
  process_name_map::const_iterator found = names.find(process_id);
  if (found == names.end()) {
    // Replacing the table invalidates the old iterator, hence the second lookup; the pointer
    // returned below likewise holds only until the next refresh.
    names = snapshot_process_names();
    found = names.find(process_id);
    if (found == names.end()) return NULL;
  }
  return &found->second;
}

// Fills result with the processes present in both snapshots and returns their summed milliseconds.
DWORD sample_pass(const thread_times_map& previous, const thread_times_map& current, const pass_ticks& ticks,
                  process_name_map& names, usage_map& result) {
  result.clear();
  DWORD total_ms = 0;
  for (thread_times_map::const_iterator process = current.begin(); process != current.end(); ++process) {
    thread_times_map::const_iterator before = previous.find(process->first);
    if (before == previous.end()) continue;
    const process_growth growth = growth_of(before->second, process->second, ticks.thread_span);
    process_usage usage;
    usage.user_percent = percent_of(growth.user_ms, ticks.elapsed);
    usage.kernel_percent = percent_of(growth.kernel_ms, ticks.elapsed);
    total_ms += growth.user_ms + growth.kernel_ms;
    const std::basic_string<WCHAR>* name = name_of(process->first, names);
    if (name) result[*name] = usage;
  }
  return total_ms;
}

}  // namespace

usage_monitor::usage_monitor()
    : noncopyable_base(),
      m_callback(),
      m_interval(1000),
      m_stop_event(CreateEventW(NULL, TRUE, FALSE, NULL), CloseHandle),
      m_thread() {}

usage_monitor::~usage_monitor() { end_running_worker(); }

void usage_monitor::start(usage_callback callback, DWORD interval) {
  // The old worker must have ended before the event is reset and the members change, because it
  // uses them without a lock.
  end_running_worker();
  ResetEvent(m_stop_event.get());
  m_interval = interval;
  m_callback = callback;
  // The Thread and its owner come in one allocation, so taking ownership cannot fail after the worker runs.
  m_thread = boost::make_shared<Thread>(boost::bind(&usage_monitor::sample_loop, this));
}

BOOL usage_monitor::stop(DWORD timeout) {
  if (!m_thread) return TRUE;
  // The event is manual-reset and stays set, so a worker that outlasts the timeout still sees it
  // at its next wait.
  SetEvent(m_stop_event.get());
  return m_thread->join(timeout);
}

DWORD usage_monitor::interval() const { return m_interval; }

void usage_monitor::end_running_worker() {
  if (m_thread && m_thread->joinable()) stop(INFINITE);
}

void usage_monitor::sample_loop() {
  process_name_map names = snapshot_process_names();
  DWORD previous_walk_start = GetTickCount();
  thread_times_map previous = snapshot_thread_times();
  usage_map result;
  DWORD last_tick = GetTickCount();
  while (WaitForSingleObject(m_stop_event.get(), m_interval) == WAIT_TIMEOUT) {
    const DWORD walk_start = GetTickCount();
    thread_times_map current = snapshot_thread_times();
    const DWORD now = GetTickCount();
    const pass_ticks ticks = {now - last_tick, now - previous_walk_start};
    const DWORD total_ms = sample_pass(previous, current, ticks, names, result);
    m_callback(result, percent_of(total_ms, ticks.elapsed));
    previous.swap(current);
    previous_walk_start = walk_start;
    last_tick = GetTickCount();
  }
}
