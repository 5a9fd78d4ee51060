#include "idle_processes.h"

#include "x11_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string sleep_program() {
  for (const char* candidate : {"/usr/bin/sleep", "/bin/sleep"})
    if (access(candidate, X_OK) == 0) return candidate;
  return std::string();
}

}  // namespace

idle_processes::idle_processes(int count) {
  const std::string original = sleep_program();
  if (original.empty()) return;
  for (int i = 0; i < count; ++i) {
    // A link would show the original's name: the program names a process after its executable file.
    const std::string copy = fresh_temp_path("idle");
    std::error_code failed;
    if (!std::filesystem::copy_file(original, copy, failed)) continue;
    const pid_t pid = fork();
    if (pid == 0) {
      execl(copy.c_str(), copy.c_str(), "600", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid > 0) pids_.push_back(pid);
  }
}

idle_processes::~idle_processes() {
  for (const pid_t pid : pids_) kill(pid, SIGKILL);
  for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
}
