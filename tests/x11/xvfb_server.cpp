#include "xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int start_timeout_ms = 60000;  // a loaded machine may take long to start a server

int ms_until(clock_type::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

bool xvfb_server::installed() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

xvfb_server::xvfb_server(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "pipe failed";
    return;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_ = fork();
  if (pid_ == 0) {
    // The server picks the first free display number and writes it to this descriptor once it listens.
    const std::string fd_text = std::to_string(fds[1]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    why_ = "fork failed";
  } else if (!read_display_number(fds[0], start_timeout_ms)) {
    why_ = "Xvfb did not report a display number";
  } else if (!accepts_connections(start_timeout_ms)) {
    why_ = "Xvfb on " + display_ + " accepts no connection";
    display_.clear();
  }
  close(fds[0]);
  if (!running()) kill_now();
}

xvfb_server::~xvfb_server() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void xvfb_server::kill_now() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// The number comes as decimal text ending in a newline; the pipe closes if the server fails.
bool xvfb_server::read_display_number(int fd, int timeout_ms) {
  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms_until(deadline)) <= 0) return false;
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
  }
  const std::string number = text.substr(0, text.find('\n'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  display_ = ":" + number;
  return true;
}

// The server reports its number once it listens; a few retries cover a slow first accept.
bool xvfb_server::accepts_connections(int timeout_ms) const {
  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (Display* dpy = XOpenDisplay(display_.c_str())) {
      XCloseDisplay(dpy);
      return true;
    }
    if (ms_until(deadline) == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
