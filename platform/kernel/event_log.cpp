#include <ce_internal/event_log.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ce::internal {
namespace {

constexpr size_t max_line_bytes = 1024;

int log_fd() {
  static const int fd = [] {
    const char* path = getenv("CEPLAT_EVENT_LOG");
    return path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  return fd;
}

std::string formatted(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int size = vsnprintf(nullptr, 0, format, again);
  va_end(again);
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size) + 1, '\0');
  vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(size));
  return text;
}

}  // namespace

bool event_log_enabled() { return log_fd() >= 0; }

void log_event(const char* format, ...) {
  const int fd = log_fd();
  if (fd < 0) return;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char prefix[64];
  const int n = snprintf(prefix, sizeof prefix, "%lld %d ",
                         static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000, static_cast<int>(getpid()));
  va_list args;
  va_start(args, format);
  const std::string text = formatted(format, args);
  va_end(args);
  std::string line(prefix, static_cast<size_t>(n));
  line += event_log_text(text, max_line_bytes - line.size() - 1);
  line += '\n';
  // One write per line with O_APPEND keeps lines of several processes whole.
  ssize_t written = write(fd, line.data(), line.size());
  (void)written;
}

}  // namespace ce::internal
