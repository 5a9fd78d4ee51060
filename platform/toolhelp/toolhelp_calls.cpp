// The toolhelp calls: snapshots of /proc, or of an installed fake process table.
#include <cerrno>
#include <new>

#include "fake_table_access.h"
#include "proc_files.h"
#include "proc_root.h"
#include "proc_walk.h"
#include "snapshot_table.h"
#include "thread_stat_cache.h"

namespace {

using namespace ce::toolhelp;

// ERROR_SUCCESS, or why the process file system could not be read.
DWORD walk_proc(DWORD flags, snapshot_lists* lists) {
  const std::string root = proc_root();
  if ((flags & TH32CS_SNAPPROCESS) && !walk_processes(root, &lists->processes))
    return error_of_errno(errno, ERROR_PATH_NOT_FOUND);
  if ((flags & TH32CS_SNAPTHREAD) && !thread_stat_cache::instance().walk(root, &lists->threads))
    return error_of_errno(errno, ERROR_PATH_NOT_FOUND);
  return ERROR_SUCCESS;
}

DWORD fill_snapshot(DWORD flags, snapshot_lists* lists) {
  // The fake table is asked first; /proc is walked only when none is installed, so a failed fake
  // snapshot does not fall back to real data.
  switch (fake::take_snapshot(flags, lists)) {
    case fake::snapshot_answer::not_installed:
      return walk_proc(flags, lists);
    case fake::snapshot_answer::failed:
      return ERROR_NOT_ENOUGH_MEMORY;
    case fake::snapshot_answer::filled:
      return ERROR_SUCCESS;
  }
  return ERROR_INVALID_FUNCTION;
}

}  // namespace

// Collects all records now; the First and Next calls only step through this copy. From /proc,
// flags asking for neither processes nor threads give a valid handle to an empty snapshot.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD /*th32ProcessID: not used by these lists*/) {
  try {
    snapshot_lists lists;
    const DWORD error = fill_snapshot(dwFlags, &lists);
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
    // insert_snapshot allocates as well, so it stays inside the try block.
    return insert_snapshot(std::move(lists));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
}

BOOL WINAPI CloseToolhelp32Snapshot(HANDLE hSnapshot) {
  if (close_snapshot(hSnapshot)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL WINAPI Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
  return deliver_process(hSnapshot, step::first, lppe);
}

BOOL WINAPI Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
  return deliver_process(hSnapshot, step::next, lppe);
}

BOOL WINAPI Thread32First(HANDLE hSnapshot, LPTHREADENTRY32 lpte) {
  // Runs before deliver_thread takes the table lock, so the hook is not called with it held.
  fake::run_thread_walk_hook();
  return deliver_thread(hSnapshot, step::first, lpte);
}

BOOL WINAPI Thread32Next(HANDLE hSnapshot, LPTHREADENTRY32 lpte) {
  fake::run_thread_walk_hook();
  return deliver_thread(hSnapshot, step::next, lpte);
}
