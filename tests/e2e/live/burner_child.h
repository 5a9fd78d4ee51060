// A child that burns one core in user mode under an executable name of the test's choosing.
#pragma once

#include <sys/types.h>

#include <string>

class burner_child {
 public:
  // Runs a copy of the burner named `name` in the test's temporary directory (copied on first use).
  explicit burner_child(const std::string& name);
  ~burner_child();  // kills and reaps it
  burner_child(const burner_child&) = delete;
  burner_child& operator=(const burner_child&) = delete;

  pid_t pid() const { return pid_; }
  void kill_and_reap();
  // User and system time that the kernel accounts to the child so far, in ms (from its /proc stat).
  double user_ms() const;
  double system_ms() const;

 private:
  pid_t pid_ = -1;
};

// An executable name that no other test run or process uses.
std::string unique_burner_name(const std::string& tag);
