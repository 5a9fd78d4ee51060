// The sampling engine: a worker thread that reports every interval how much processor time each process used.
#pragma once

#include "Thread"
#include "noncopyable_base.h"
#include "process_usage.h"

#include <windows.h>

#include <boost/shared_ptr.hpp>

class usage_monitor : private noncopyable_base {
 public:
  usage_monitor();
  // Stops and joins a worker that still runs, so that it never reads a destroyed monitor.
  ~usage_monitor();

  // Runs a worker that calls callback every interval ms, the first time one interval from now.
  // A worker that still runs is stopped and joined first.
  void start(usage_callback callback, DWORD interval);
  // TRUE when the worker ended within the timeout, or when none was ever started.
  BOOL stop(DWORD timeout);
  DWORD interval() const;

 private:
  void sample_loop();
  void end_running_worker();

  usage_callback m_callback;
  DWORD m_interval;
  boost::shared_ptr<void> m_stop_event;
  boost::shared_ptr<Thread> m_thread;
};
