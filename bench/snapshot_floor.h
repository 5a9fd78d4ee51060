// The least that a snapshot with thread times can cost: one pread of every thread's stat file through
// descriptors opened beforehand, nothing else. A child process holds the descriptors, so that they take
// none of the caller's, and makes one pass whenever it is asked, so that its passes and the caller's can
// take turns under the same load.
#pragma once

#include <sys/types.h>

class stat_floor {
 public:
  // Opens every thread's stat file in the child; ready() is false when the child could not be started.
  stat_floor();
  ~stat_floor();
  stat_floor(const stat_floor&) = delete;
  stat_floor& operator=(const stat_floor&) = delete;
  bool ready() const { return m_pid > 0; }

  // The processor time (user and system, in seconds) of one pass over the files opened; -1 on failure.
  double pass_seconds();

 private:
  pid_t m_pid = -1;
  int m_ask = -1;
  int m_answer = -1;
};
