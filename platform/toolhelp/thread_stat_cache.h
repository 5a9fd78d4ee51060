// The thread walk over the process file system, and the open stat files of the threads it found, re-read
// with pread.
//
// Re-reading an open file costs far less than opening it again on every sample, and a task directory is
// read again only when its threads may have changed. While the newest process id stands still, nothing
// was born: the walk then lists the processes of the walk before, without reading the process file
// system's root, and asks each task directory only whether a thread has ended. A stat file
// stays bound to the task it was opened for: once that thread has ended, a read fails with ESRCH, so a
// thread id that a new thread has taken over is never read as the old thread, and the process's task
// directory is read again at the next walk.
#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "newest_pid.h"
#include "stat_fields.h"
#include "task_directory.h"

namespace ce::toolhelp {

class thread_stat_cache {
 public:
  static thread_stat_cache& instance();

  // Adds a record for every thread under root, keeps them for the reads that follow and forgets (and
  // closes) those of processes it no longer lists. False when root itself cannot be read.
  bool walk(const std::string& root, std::vector<THREADENTRY32>* records);

  enum class outcome { not_cached, foreign, read, failed };
  // Reads the stat text of a thread of the latest walk into *text, and the boot moment that the walk took
  // into *boot. not_cached: the walk was of another root, or did not list tid. foreign: required_owner is
  // not 0 and the thread belongs to another process. failed: errno tells why.
  outcome read(DWORD tid, DWORD required_owner, stat_text* text, uint64_t* boot);

  // Descriptors held: task directories and stat files.
  size_t open_files() const;

 private:
  struct process_slot {
    int task_fd = -1;
    directory_stamp stamp;
    bool stale = false;  // a listed thread was found gone
    uint64_t walk = 0;
    std::vector<uint32_t> tids;  // ascending
    uint32_t last_listed = 0;    // the last thread in the directory's own order
  };
  struct thread_slot {
    DWORD pid = 0;
    int fd = -1;
  };

  thread_stat_cache() = default;
  bool list_processes(const std::string& root);
  void take_root(const std::string& root);
  bool list_process(DWORD pid, process_slot* process, bool nothing_born, std::vector<THREADENTRY32>* records);
  bool listing_holds(const process_slot& process, bool nothing_born) const;
  bool relist(DWORD pid, process_slot* process);
  void forget_ended_processes();
  void drop_threads(DWORD pid, const std::vector<uint32_t>& tids, const std::vector<uint32_t>* kept);
  void drop_unlisted_processes();
  void keep_within_budget();
  bool read_thread(DWORD tid, thread_slot* thread, const process_slot& process, stat_text* text);
  int open_stat(DWORD tid, DWORD pid, const process_slot& process) const;
  void close_thread(thread_slot* thread);
  void close_task(process_slot* process);
  void forget_all();

  mutable std::mutex m_lock;
  std::string m_root;
  bool m_process_file_system = false;  // else a tree of ordinary directories
  bool m_births_move_newest_pid = false;  // the root lists this process's own pid namespace
  newest_pid m_newest;  // read before the processes below were listed
  std::vector<uint32_t> m_order;  // the processes in the order the root listed them
  std::unordered_map<DWORD, process_slot> m_processes;
  std::unordered_map<DWORD, thread_slot> m_threads;
  uint64_t m_walk = 0;
  uint64_t m_boot = 0;
  size_t m_budget = 0;
  size_t m_task_fds = 0;
  size_t m_thread_fds = 0;
};

}  // namespace ce::toolhelp
