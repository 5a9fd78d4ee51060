// Runs a function in a forked child and reports its exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline int run_in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
