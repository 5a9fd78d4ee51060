// Processes that do nothing under names of their own, so that the program's list has more rows than a
// page on any machine, however few processes it runs itself.
#pragma once

#include <sys/types.h>

#include <vector>

class idle_processes {
 public:
  // Copies of `sleep`, each under another name, each sleeping until the object ends it.
  explicit idle_processes(int count);
  ~idle_processes();  // kills and reaps them
  idle_processes(const idle_processes&) = delete;
  idle_processes& operator=(const idle_processes&) = delete;

  size_t started() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};
