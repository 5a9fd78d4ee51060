#include "newest_pid.h"

#include <ce_testing/process_table.h>
#include <unistd.h>

#include <mutex>
#include <string_view>

#include "proc_files.h"

namespace ce::toolhelp {
namespace {

struct newest_pid_source {
  std::mutex lock;
  std::string path;  // empty: the process file system's own
};

newest_pid_source& source() {
  static newest_pid_source* the_source = new newest_pid_source;  // used until exit, by any thread
  return *the_source;
}

std::string source_path(const std::string& root) {
  newest_pid_source& s = source();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.path.empty() ? root + "/sys/kernel/ns_last_pid" : s.path;
}

// A decimal number that ends the line; false when there is none or it overflows.
bool number_ending_line(std::string_view text, uint32_t* value) {
  uint64_t result = 0;
  size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    result = result * 10 + static_cast<unsigned>(text[digits] - '0');
    if (result > UINT32_MAX) return false;
  }
  if (digits == 0 || digits == text.size() || text[digits] != '\n') return false;
  *value = static_cast<uint32_t>(result);
  return true;
}

}  // namespace

newest_pid read_newest_pid(const std::string& root) {
  char text[32];
  const long length = read_small_file(source_path(root), text, sizeof(text));
  newest_pid reading;
  if (length <= 0) return reading;
  reading.readable = number_ending_line(std::string_view(text, static_cast<size_t>(length)), &reading.pid);
  return reading;
}

bool nothing_born_between(const newest_pid& earlier, const newest_pid& now) {
  return earlier.readable && now.readable && earlier.pid == now.pid;
}

// The status line "NSpid:" gives this process's id in every namespace from root's down to its own: one
// number, equal to getpid(), when they are the same namespace.
bool lists_own_pid_namespace(const std::string& root) {
  char text[8192];
  const long length = read_small_file(root + "/self/status", text, sizeof(text));
  if (length <= 0) return false;
  const std::string_view status(text, static_cast<size_t>(length));
  constexpr std::string_view label = "\nNSpid:\t";
  const size_t at = status.find(label);
  if (at == std::string_view::npos) return false;
  uint32_t pid = 0;
  return number_ending_line(status.substr(at + label.size()), &pid) && pid == static_cast<uint32_t>(getpid());
}

}  // namespace ce::toolhelp

void ce_testing::set_newest_pid_file(const std::string& path) {
  ce::toolhelp::newest_pid_source& s = ce::toolhelp::source();
  std::lock_guard<std::mutex> guard(s.lock);
  s.path = path;
}
