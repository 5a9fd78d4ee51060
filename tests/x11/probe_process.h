// The display-test probe (or any program of the build) run on a test's X server: its report lines from
// standard output, its standard error, its exit code.
#pragma once

#include "report_lines.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class probe_process {
 public:
  // Runs program with these environment settings added to the test's own.
  probe_process(const std::string& program, const std::vector<std::pair<std::string, std::string>>& environment);
  ~probe_process();  // kills the child if it still runs
  probe_process(const probe_process&) = delete;
  probe_process& operator=(const probe_process&) = delete;

  pid_t pid() const { return pid_; }
  // The first report line, after those already taken, that starts with prefix; "" after the timeout.
  std::string wait_for_line(const std::string& prefix, int timeout_ms = 30000);
  // The exit code once the child has ended (128 + signal when killed); -1 if it still runs at the timeout.
  int wait_exit(int timeout_ms = 30000);
  // What the child wrote on standard error so far.
  std::string error_output() const;

 private:
  pid_t pid_ = -1;
  report_lines output_;
  std::string error_path_;
  int exit_status_ = -1;
};

// Runs a tool (xdotool, say) with DISPLAY set and waits for it; its exit code.
int run_tool(const std::string& display, const std::vector<std::string>& args);
