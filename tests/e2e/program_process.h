// The program under test as a child process, with the environment that a test gives it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

// What a launch changes in the program's surroundings.
struct launch_options {
  // Variables to set, or to remove when there is no value; the rest is this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // A file that receives the program's standard error, when not empty.
  std::string standard_error;
};

class program_process {
 public:
  // Starts the program with these arguments; the environment is this process's own.
  explicit program_process(const std::vector<std::string>& args = {}, const launch_options& options = {});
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
