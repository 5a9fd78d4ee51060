#include "probe_process.h"

#include "process_temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

std::vector<char*> argv_of(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

std::string next_error_path() {
  static std::atomic<int> counter{0};
  return process_temp_dir("ceplat-x11-test") + "/stderr-" + std::to_string(++counter);
}

}  // namespace

probe_process::probe_process(const std::string& program,
                             const std::vector<std::pair<std::string, std::string>>& environment)
    : error_path_(next_error_path()) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    dup2(fds[1], STDOUT_FILENO);
    const int err = open(error_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, STDERR_FILENO);
    std::vector<std::string> args{program};
    execv(program.c_str(), argv_of(args).data());
    _exit(127);
  }
  close(fds[1]);
  output_.attach(fds[0]);
}

probe_process::~probe_process() {
  if (pid_ > 0 && exit_status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string probe_process::wait_for_line(const std::string& prefix, int timeout_ms) {
  return output_.wait_for(prefix, timeout_ms);
}

int probe_process::wait_exit(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (exit_status_ < 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_status_ = exit_code_of(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    // The child's output closes when it ends: wait on that rather than on time alone.
    if (!output_.read_more(100)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_status_;
}

std::string probe_process::error_output() const {
  std::ifstream in(error_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int run_tool(const std::string& display, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    execvp(args[0].c_str(), argv_of(args).data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return exit_code_of(status);
}
