/*
 * Runs IPC_PEER as a child process and splits its piped output into lines. read_more moves bytes
 * from the pipe into buffered_ and whole lines on to lines_, from which wait_for_line and
 * pending_lines take them. wait_exit reaps the child and keeps its status in exit_status_, which
 * tells the destructor whether there is still a child to kill.
 */
#include "peer_process.h"

#include "spawned_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

peer_process::peer_process(const std::string& title) {
  const spawned_program peer = spawn_program(IPC_PEER, {title});
  pid_ = peer.pid;
  out_fd_ = peer.output;
}

peer_process::~peer_process() {
  // A reaped pid may already belong to another process, so the kill is made only while no status
  // is stored.
  if (pid_ > 0 && exit_status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
}

bool peer_process::read_more(int timeout_ms) {
  pollfd p{out_fd_, POLLIN, 0};
  if (out_fd_ < 0 || poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(out_fd_, buf, sizeof buf);
  if (n <= 0) return false;
  buffered_.append(buf, static_cast<size_t>(n));
  // A line still without its newline stays in buffered_ until a later read completes it.
  for (size_t nl; (nl = buffered_.find('\n')) != std::string::npos; buffered_.erase(0, nl + 1)) {
    lines_.push_back(buffered_.substr(0, nl));
  }
  return true;
}

std::string peer_process::wait_for_line(const std::string& prefix, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
      if (it->compare(0, prefix.size(), prefix) == 0) {
        std::string line = *it;
        // Lines before the match are dropped with it: after "activate 1", "command 7", a wait for
        // "command" leaves neither.
        lines_.erase(lines_.begin(), it + 1);
        return line;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Nothing more in time, or the child has closed its output.
    if (left.count() <= 0 || !read_more(static_cast<int>(left.count()))) return std::string();
  }
}

std::vector<std::string> peer_process::pending_lines() {
  while (read_more(0)) {
  }
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

int peer_process::wait_exit(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (exit_status_ < 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_status_ = exit_code(status);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_status_;
}
