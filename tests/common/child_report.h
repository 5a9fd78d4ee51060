// A line of a child process's report to the test that started it: printed and flushed at once, so the
// test can read it while the child runs on.
#pragma once

#include <cstdarg>
#include <cstdio>

inline void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
}
