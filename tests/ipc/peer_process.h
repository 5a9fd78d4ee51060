// A child process running ipc_peer (fork and exec), with its report lines read through a pipe.
#pragma once

#include "report_lines.h"

#include <sys/types.h>

#include <string>
#include <vector>

class peer_process {
 public:
  explicit peer_process(const std::string& title);
  ~peer_process();  // kills the child if it still runs
  peer_process(const peer_process&) = delete;
  peer_process& operator=(const peer_process&) = delete;

  pid_t pid() const { return pid_; }
  // The first report line, after those already taken, that starts with prefix; "" after the timeout.
  std::string wait_for_line(const std::string& prefix, int timeout_ms = 10000);
  // Every report line so far that has not been taken yet (waits for none).
  std::vector<std::string> pending_lines();
  // The child's exit status once it has ended (waits up to timeout_ms; -1 if it still runs).
  int wait_exit(int timeout_ms = 10000);

 private:

  pid_t pid_ = -1;
  report_lines output_;
  int exit_status_ = -1;
};
