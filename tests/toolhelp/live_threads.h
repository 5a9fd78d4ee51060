// Real threads and processes for the tests over /proc.
#pragma once

#include <sys/types.h>
#include <windows.h>

#include <functional>

namespace toolhelp_testing {

// A thread that runs a setup step, reports its id, then waits until released (or the object dies).
class parked_thread {
 public:
  explicit parked_thread(std::function<void()> setup = std::function<void()>());
  ~parked_thread();
  parked_thread(const parked_thread&) = delete;
  parked_thread& operator=(const parked_thread&) = delete;

  DWORD tid() const { return m_tid; }
  HANDLE handle() const { return m_handle; }
  // Lets the thread end and waits for its handle.
  void finish();

 private:
  static DWORD WINAPI run(LPVOID self);

  std::function<void()> m_setup;
  HANDLE m_release;
  HANDLE m_ready;
  DWORD m_tid = 0;  // before m_handle: the thread's creation writes it
  HANDLE m_handle;
};

// Spends about this much processor time on the calling thread.
void burn_cpu(double seconds);

// A forked child that waits until it is destroyed; it has run setup (async-signal-safe only) first.
class parked_child {
 public:
  explicit parked_child(void (*setup)() = nullptr);
  ~parked_child();
  parked_child(const parked_child&) = delete;
  parked_child& operator=(const parked_child&) = delete;
  pid_t pid() const { return m_pid; }
  void end();

 private:
  pid_t m_pid = -1;
  int m_hold = -1;
};

// Open descriptors of this process.
size_t open_descriptor_count();

// Polls condition until it holds or about ten seconds have passed.
bool eventually(const std::function<bool()>& condition);

}  // namespace toolhelp_testing
