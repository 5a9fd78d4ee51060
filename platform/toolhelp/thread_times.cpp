// GetThreadTimes over /proc/<pid>/task/<tid>/stat, or over an installed fake process table.
#include <ce_internal/handles.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <new>

#include "fake_table_access.h"
#include "filetime.h"
#include "proc_files.h"
#include "proc_root.h"
#include "stat_fields.h"
#include "thread_stat_cache.h"

namespace {

using ce::toolhelp::thread_stat_cache;

constexpr DWORD all_processes = 0xFFFFFFFF;

// Times of one thread in 100 ns units; creation is a FILETIME value and stays 0 for a fake thread.
struct thread_reading {
  uint64_t creation = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
};

// A kernel handle stands for its thread; any other value is taken as the thread's id.
bool thread_id_of(HANDLE h, DWORD* tid) {
  if (ce::internal::is_kernel_handle_value(h)) return ce::internal::thread_id_of_handle(h, tid);
  const uintptr_t value = reinterpret_cast<uintptr_t>(h);
  // Refuses null and anything wider than 32 bits, which the cast below would cut to some other
  // thread's id. Snapshot handles, which start at 2^32, fail here.
  if (value == 0 || value > 0xFFFFFFFFu) return false;
  *tid = static_cast<DWORD>(value);
  return true;
}

// ENOENT, ESRCH: the thread has ended.
DWORD error_of_errno(int error) { return ce::toolhelp::error_of_errno(error, ERROR_INVALID_HANDLE); }

std::string dir_of(const std::string& root, DWORD id) { return root + '/' + std::to_string(id); }

// A thread that the latest walk did not list: read without the cache.
DWORD read_uncached(const std::string& root, DWORD tid, bool any_owner, ce::toolhelp::stat_text* text) {
  const DWORD own_pid = static_cast<DWORD>(getpid());
  const std::string own_task = dir_of(root, own_pid) + "/task/" + std::to_string(tid);
  std::string path;
  // The caller's own process is tried first, as its threads may be read whatever the permissions
  // are.
  if (ce::toolhelp::path_exists(own_task)) {
    path = own_task + "/stat";
  } else if (any_owner) {
    // Linux resolves /proc/<tid> for any thread id, though listing /proc shows only process ids,
    // so the owner need not be known: id 812 is read from 812/task/812/stat under root.
    path = dir_of(root, tid) + "/task/" + std::to_string(tid) + "/stat";
  } else {
    // Without permission for other processes the stat file is not read; the directory's existence
    // only tells a foreign thread from an id that is not in use.
    return ce::toolhelp::path_exists(dir_of(root, tid)) ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
  }
  text->length = ce::toolhelp::read_small_file(path, text->bytes, sizeof(text->bytes));
  return text->length >= 0 ? ERROR_SUCCESS : error_of_errno(errno);
}

DWORD read_real(DWORD tid, bool any_owner, thread_reading* reading) {
  const DWORD required_owner = any_owner ? 0 : static_cast<DWORD>(getpid());
  ce::toolhelp::stat_text text;
  uint64_t boot = 0;
  switch (thread_stat_cache::instance().read(tid, required_owner, &text, &boot)) {
    case thread_stat_cache::outcome::foreign:
      return ERROR_ACCESS_DENIED;
    case thread_stat_cache::outcome::failed:
      return error_of_errno(errno);
    case thread_stat_cache::outcome::not_cached: {
      const DWORD error = read_uncached(ce::toolhelp::proc_root(), tid, any_owner, &text);
      if (error != ERROR_SUCCESS) return error;
      boot = ce::toolhelp::boot_filetime();
      break;
    }
    case thread_stat_cache::outcome::read:
      break;
  }
  ce::toolhelp::thread_stat_times stat;
  if (!ce::toolhelp::parse_thread_times(text.view(), &stat)) return ERROR_INVALID_DATA;
  reading->creation = ce::toolhelp::boot_ticks_to_filetime(boot, stat.starttime);
  reading->kernel = ce::toolhelp::ticks_to_100ns(stat.stime);
  reading->user = ce::toolhelp::ticks_to_100ns(stat.utime);
  return ERROR_SUCCESS;
}

DWORD read_fake(const ce::toolhelp::fake::thread_reading& fake, bool any_owner, thread_reading* reading) {
  if (!any_owner && fake.owner_pid != static_cast<DWORD>(getpid())) return ERROR_ACCESS_DENIED;
  if (!fake.readable) return ERROR_ACCESS_DENIED;
  reading->kernel = fake.kernel_100ns;
  reading->user = fake.user_100ns;
  return ERROR_SUCCESS;
}

// An installed fake table answers alone: a thread it does not know is an error and is not looked
// up in /proc.
DWORD read_thread(DWORD tid, bool any_owner, thread_reading* reading) {
  ce::toolhelp::fake::thread_reading fake;
  switch (ce::toolhelp::fake::read_thread(tid, &fake)) {
    case ce::toolhelp::fake::times_answer::not_installed:
      return read_real(tid, any_owner, reading);
    case ce::toolhelp::fake::times_answer::unknown_thread:
      return ERROR_INVALID_HANDLE;
    case ce::toolhelp::fake::times_answer::found:
      break;
  }
  return read_fake(fake, any_owner, reading);
}

}  // namespace

BOOL WINAPI GetThreadTimes(HANDLE hThread, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
                           LPFILETIME lpUserTime) {
  if (!lpCreationTime || !lpExitTime || !lpKernelTime || !lpUserTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD tid = 0;
  if (!thread_id_of(hThread, &tid)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  thread_reading reading;
  DWORD error = ERROR_SUCCESS;
  // Building paths can run out of memory; the exception is turned into an error code so that it
  // does not leave this API call.
  try {
    error = read_thread(tid, GetCurrentPermissions() == all_processes, &reading);
  } catch (const std::bad_alloc&) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  // The four outputs are written only on success, and the exit time is then always that of 0.
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  *lpCreationTime = ce::toolhelp::filetime_of(reading.creation);
  *lpExitTime = ce::toolhelp::filetime_of(0);
  *lpKernelTime = ce::toolhelp::filetime_of(reading.kernel);
  *lpUserTime = ce::toolhelp::filetime_of(reading.user);
  return TRUE;
}
