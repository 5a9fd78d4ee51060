// Open stat files of the threads seen by the latest thread walk, re-read with pread.
//
// Re-reading an open file costs far less than opening it again on every sample. A file stays bound to
// the task it was opened for: once that thread has ended, a read fails with ESRCH, so a thread id that a
// new thread has taken over is never read as the old thread.
#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "stat_fields.h"

namespace ce::toolhelp {

class thread_stat_cache {
 public:
  static thread_stat_cache& instance();

  // Keeps the threads of this walk under root and forgets (and closes) those it no longer lists.
  void remember_walk(const std::string& root, const std::vector<THREADENTRY32>& threads);

  enum class outcome { not_cached, foreign, read, failed };
  // Reads the stat text of a thread of the latest walk into *text. foreign: required_owner is not 0
  // and the thread belongs to another process. failed: errno tells why.
  outcome read(const std::string& root, DWORD tid, DWORD required_owner, stat_text* text);

  size_t open_files() const;

 private:
  struct entry {
    DWORD pid = 0;
    int fd = -1;
    uint64_t walk = 0;
  };

  thread_stat_cache();
  bool read_entry(const std::string& root, DWORD tid, entry* e, stat_text* text);
  bool open_entry(const std::string& root, DWORD tid, entry* e);
  void close_entry(entry* e);
  void forget_all();

  mutable std::mutex m_lock;
  std::string m_root;
  std::unordered_map<DWORD, entry> m_entries;
  uint64_t m_walk = 0;
  size_t m_open = 0;
  const size_t m_capacity;
};

}  // namespace ce::toolhelp
