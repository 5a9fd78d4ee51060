// Test seams of the kernel stand-in.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ce_testing {

// Replaces the source of GetTickCount for the whole process; an empty function restores the real clock.
void set_tick_source(std::function<DWORD()> source);

// The next n calls of CreateThread (or CreateEventW) fail: null handle, ERROR_NOT_ENOUGH_MEMORY.
void fail_next_create_thread(int n = 1);
void fail_next_create_event(int n = 1);

// Number of kernel handles currently open in this process (for leak checks).
size_t open_handle_count();

// While alive, the debug output (traces and assertion reports) is captured here, as UTF-8 lines, and
// not written to standard error. Captures are not nested.
class debug_capture {
 public:
  debug_capture();
  ~debug_capture();
  debug_capture(const debug_capture&) = delete;
  debug_capture& operator=(const debug_capture&) = delete;
  std::vector<std::string> lines() const;
  std::string text() const;  // all lines, each ended by '\n'
  bool contains(const std::string& fragment) const;
  void clear();
};

}  // namespace ce_testing
