// The report lines a child process writes to a pipe, one line each, taken in order by prefix.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

class report_lines {
 public:
  report_lines() = default;
  ~report_lines() {
    if (fd_ >= 0) close(fd_);
  }
  report_lines(const report_lines&) = delete;
  report_lines& operator=(const report_lines&) = delete;

  // Reads from fd (the read end of the child's pipe) from now on and closes it at the end.
  void attach(int fd) { fd_ = fd; }

  // The first line, after those already taken, that starts with prefix; "" after the timeout or once
  // the child has closed its end.
  std::string wait_for(const std::string& prefix, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) {
          std::string line = *it;
          lines_.erase(lines_.begin(), it + 1);
          return line;
        }
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !read_more(static_cast<int>(left))) return std::string();
    }
  }

  // Every line so far that has not been taken yet (waits for none).
  std::vector<std::string> pending() {
    while (read_more(0)) {
    }
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }

  // Reads what has come within timeout_ms; false when nothing came or the pipe is closed.
  bool read_more(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    buffered_.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = buffered_.find('\n')) != std::string::npos; buffered_.erase(0, nl + 1))
      lines_.push_back(buffered_.substr(0, nl));
    return true;
  }

 private:
  int fd_ = -1;
  std::string buffered_;
  std::vector<std::string> lines_;
};
