/*
 * Appends timestamped lines to the file named by CEPLAT_EVENT_LOG. The first call opens it and
 * keeps the descriptor for the life of the process, so later changes to the variable have no
 * effect. Without a usable file, log_event returns before formatting.
 */
#include <ce_internal/event_log.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ce::internal {
namespace {

int log_fd() {
  static const int fd = [] {
    const char* path = getenv("CEPLAT_EVENT_LOG");
    return path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  return fd;
}

}  // namespace

bool event_log_enabled() { return log_fd() >= 0; }

void log_event(const char* format, ...) {
  const int fd = log_fd();
  if (fd < 0) return;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[1024];
  int n = snprintf(line, sizeof line, "%lld %d ",
                   static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000, static_cast<int>(getpid()));
  va_list args;
  va_start(args, format);
  n += vsnprintf(line + n, sizeof line - static_cast<size_t>(n) - 1, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so a long message is cut to 1022
  // bytes and the newline still fits.
  if (n > static_cast<int>(sizeof line) - 2) n = static_cast<int>(sizeof line) - 2;
  line[n++] = '\n';
  // One write per line with O_APPEND keeps lines of several processes whole.
  ssize_t written = write(fd, line, static_cast<size_t>(n));
  (void)written;
}

}  // namespace ce::internal
