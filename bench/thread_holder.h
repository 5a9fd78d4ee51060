// A child process that holds many sleeping threads while a benchmark runs.
#pragma once

#include <sys/types.h>

class thread_holder {
 public:
  // Returns once the child's threads all exist; pid() is -1 when the child could not be started.
  explicit thread_holder(int threads);
  ~thread_holder();
  thread_holder(const thread_holder&) = delete;
  thread_holder& operator=(const thread_holder&) = delete;
  pid_t pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  int m_release = -1;
};
