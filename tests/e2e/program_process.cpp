#include "program_process.h"

#include <process_temp_dir.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

// In the forked child, before exec.
void apply(const launch_options& options) {
  for (const auto& [name, value] : options.environment) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  if (options.standard_error.empty()) return;
  const int fd = open(options.standard_error.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) dup2(fd, STDERR_FILENO);
}

}  // namespace

program_process::program_process(const std::vector<std::string>& args, const launch_options& options) {
  std::vector<char*> argv;
  std::string path = ORVANTIS_PATH;
  argv.push_back(path.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    apply(options);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
}

program_process::~program_process() {
  if (running()) kill_hard();
}

int program_process::wait_exit(int timeout_ms) {
  for (int waited = 0; status_ < 0; waited += 5) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // Death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137. A stored status
      // also keeps later calls from waiting on a reaped pid.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (waited >= timeout_ms) return -1;
    usleep(5000);
  }
  return status_;
}

bool program_process::running() { return wait_exit(0) < 0; }

void program_process::kill_hard() {
  kill(pid_, SIGKILL);
  wait_exit(10000);
}

const test_environment& test_environment::get() {
  static const test_environment env = [] {
    test_environment e;
    e.root = process_temp_dir("orvantis-e2e");
    e.event_log = e.root + "/events.log";
    e.registry_dir = e.root + "/registry";
    setenv("XDG_RUNTIME_DIR", e.root.c_str(), 1);
    setenv("CEPLAT_REGISTRY_DIR", e.registry_dir.c_str(), 1);
    setenv("CEPLAT_EVENT_LOG", e.event_log.c_str(), 1);
    return e;
  }();
  return env;
}

std::vector<std::string> read_event_log() {
  std::vector<std::string> lines;
  std::ifstream in(test_environment::get().event_log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
