// The program under test as a child process, with the environment that a test gives it.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class program_process {
 public:
  // Starts the program with these arguments; the environment is this process's own.
  explicit program_process(const std::vector<std::string>& args = {});
  ~program_process();
  program_process(const program_process&) = delete;
  program_process& operator=(const program_process&) = delete;

  // The exit status, or -1 when the process has not ended within the timeout.
  int wait_exit(int timeout_ms);
  bool running();
  void kill_hard();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
  int status_ = -1;
};

// A fresh per-test directory for the runtime directory, the registry and the event log; set in this
// process's environment (the children inherit it) before anything of the platform runs.
struct test_environment {
  std::string root;
  std::string event_log;
  std::string registry_dir;
  static const test_environment& get();
};

std::vector<std::string> read_event_log();
