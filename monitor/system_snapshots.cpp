/*
 * Walks toolhelp snapshots into maps: process ids to executable names, and owner process ids to
 * the times of their threads. Both walks clear the record and set its size first, leave closing
 * the handle to the snapshot object, and return an empty map when no snapshot could be taken.
 */
#include "system_snapshots.h"

#include "proc_permissions_guard.h"
#include "toolhelp_snapshot.h"

#include <algorithm>
#include <cstring>

namespace {

// The record's name up to its terminator, never past the end of the field.
std::basic_string<WCHAR> exe_name(const PROCESSENTRY32& entry) {
  const WCHAR* begin = entry.szExeFile;
  const WCHAR* end = begin + sizeof(entry.szExeFile) / sizeof(entry.szExeFile[0]);
  return std::basic_string<WCHAR>(begin, std::find(begin, end, WCHAR(0)));
}

void file_thread_times(const THREADENTRY32& entry, thread_times_map& times) {
  FILETIME creation = {0, 0};
  FILETIME exit = {0, 0};
  thread_times read = {{0, 0}, {0, 0}};
  // A thread's id stands for its handle here, so no handle is opened per thread.
  HANDLE thread = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(entry.th32ThreadID));
  // The owner's entry is created only after a successful read, so a process with no readable
  // thread is absent instead of having an empty inner map.
  if (GetThreadTimes(thread, &creation, &exit, &read.kernel_time, &read.user_time))
    times[entry.th32OwnerProcessID][entry.th32ThreadID] = read;
}

}  // namespace

process_name_map snapshot_process_names() {
  process_name_map names;
  toolhelp_snapshot snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS);
  if (!snapshot.valid()) return names;
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
    names[entry.th32ProcessID] = exe_name(entry);
  return names;
}

thread_times_map snapshot_thread_times() {
  thread_times_map times;
  // Declared before the snapshot and so destroyed after it: the wider access lasts through the
  // whole walk.
  proc_permissions_guard full_access;
  toolhelp_snapshot snapshot(TH32CS_SNAPTHREAD);
  if (!snapshot.valid()) return times;
  THREADENTRY32 entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
    file_thread_times(entry, times);
  return times;
}
