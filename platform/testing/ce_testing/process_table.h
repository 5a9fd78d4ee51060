// Test seam of the toolhelp stand-in: a fake process and thread table in place of /proc.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ce_testing {

struct fake_thread {
  DWORD tid = 0;
  ULONGLONG kernel_100ns = 0;  // accumulated kernel-mode time
  ULONGLONG user_100ns = 0;    // accumulated user-mode time
  bool readable = true;        // false: GetThreadTimes fails for it
};

struct fake_process {
  DWORD pid = 0;
  std::u16string exe;  // szExeFile as the snapshot gives it
  std::vector<fake_thread> threads;
};

// While an object of this class is alive, the toolhelp snapshots and GetThreadTimes see its table instead of
// /proc. All members may be called from any thread. Not nested.
class fake_process_table {
 public:
  fake_process_table();
  explicit fake_process_table(std::vector<fake_process> processes);
  ~fake_process_table();
  fake_process_table(const fake_process_table&) = delete;
  fake_process_table& operator=(const fake_process_table&) = delete;

  void set(std::vector<fake_process> processes);
  // Adds to a thread's accumulated times; false when the thread is not in the table.
  bool add_times(DWORD tid, ULONGLONG kernel_100ns, ULONGLONG user_100ns);
  // The next n snapshots of that kind fail (CreateToolhelp32Snapshot returns INVALID_HANDLE_VALUE).
  void fail_process_snapshots(int n);
  void fail_thread_snapshots(int n);
  // Called inside every Thread32First/Thread32Next (for example to throw from within a walk).
  void set_thread_walk_hook(std::function<void()> hook);
  // How many snapshots of each kind were taken (failed ones included).
  int process_snapshot_count() const;
  int thread_snapshot_count() const;
};

// Descriptors that the toolhelp stand-in holds open to re-read thread times (for leak checks).
size_t cached_thread_files();

// The file that the thread walk reads the newest process id from, in place of the process file system's
// own (an empty path: that one again). While its number stands still, the walk takes it that no process
// or thread was born; when it cannot be read, every walk checks every process in full.
void set_newest_pid_file(const std::string& path);

}  // namespace ce_testing
