// The fields of a /proc stat line that toolhelp uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ce::toolhelp {

struct stat_fields {
  std::string comm;  // raw bytes between the first '(' and the last ')'
  uint64_t ppid = 0;
  uint64_t utime = 0;  // clock ticks
  uint64_t stime = 0;
  int64_t priority = 0;
  uint64_t num_threads = 0;
  uint64_t starttime = 0;  // clock ticks after boot
};

// Room for one stat line: well over what the kernel writes; a longer one is cut and then refused.
struct stat_text {
  char bytes[4096];
  long length = 0;
  std::string_view view() const { return std::string_view(bytes, static_cast<size_t>(length)); }
};

// The three numbers that thread times need, in clock ticks.
struct thread_stat_times {
  uint64_t utime = 0;
  uint64_t stime = 0;
  uint64_t starttime = 0;  // after boot
};

// The command name may hold spaces, parentheses and newlines, so the numbers are read from the last ')'
// on. False when the text is not a complete stat line.
bool parse_stat(std::string_view text, stat_fields* fields);

// Reads only the thread times, converting no other field; false when the text is not a complete stat line.
bool parse_thread_times(std::string_view text, thread_stat_times* times);

}  // namespace ce::toolhelp
