#include "snapshot_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

double cpu_seconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

std::vector<std::string> numbered_entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d))
      if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) names.push_back(entry->d_name);
    closedir(d);
  }
  return names;
}

std::vector<int> open_every_thread_stat() {
  std::vector<int> fds;
  for (const std::string& pid : numbered_entries("/proc")) {
    const std::string task = "/proc/" + pid + "/task/";
    for (const std::string& tid : numbered_entries(task)) {
      const int fd = open((task + tid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) fds.push_back(fd);
    }
  }
  return fds;
}

void read_all(const std::vector<int>& fds) {
  char buffer[4096];
  for (int fd : fds) (void)!pread(fd, buffer, sizeof(buffer), 0);
}

[[noreturn]] void serve_passes(int ask_fd, int answer_fd) {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  const std::vector<int> fds = open_every_thread_stat();
  read_all(fds);  // the first reading of each file sets it up: not part of the floor
  double seconds = 0;
  for (char byte; read(ask_fd, &byte, 1) == 1;) {
    const double start = cpu_seconds();
    read_all(fds);
    seconds = cpu_seconds() - start;
    if (write(answer_fd, &seconds, sizeof(seconds)) != sizeof(seconds)) break;
  }
  _exit(0);
}

}  // namespace

stat_floor::stat_floor() {
  int ask[2], answer[2];
  if (pipe2(ask, O_CLOEXEC) != 0) return;
  if (pipe2(answer, O_CLOEXEC) != 0) {
    close(ask[0]);
    close(ask[1]);
    return;
  }
  m_pid = fork();
  if (m_pid == 0) {
    close(ask[1]);
    close(answer[0]);
    serve_passes(ask[0], answer[1]);
  }
  close(ask[0]);
  close(answer[1]);
  m_ask = ask[1];
  m_answer = answer[0];
}

stat_floor::~stat_floor() {
  close(m_ask);  // the child's next read ends, and it exits
  close(m_answer);
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

double stat_floor::pass_seconds() {
  double seconds = -1;
  if (write(m_ask, "p", 1) != 1 || read(m_answer, &seconds, sizeof(seconds)) != sizeof(seconds)) return -1;
  return seconds;
}
