/*
 * Builds single process and thread records, zeroed first so that unset fields read as 0 and dwSize
 * already holds the record's size.
 */
#include <cstring>

#include "snapshot_lists.h"

namespace ce::toolhelp {

PROCESSENTRY32 process_record(DWORD pid, const std::u16string& name) {
  PROCESSENTRY32 record;
  std::memset(&record, 0, sizeof(record));
  record.dwSize = sizeof(record);
  record.th32ProcessID = pid;
  // At most 259 units are copied, so the zeroed array keeps a terminator.
  const size_t units = name.size() < MAX_PATH ? name.size() : MAX_PATH - 1;
  std::memcpy(record.szExeFile, name.data(), units * sizeof(WCHAR));
  return record;
}

THREADENTRY32 thread_record(DWORD tid, DWORD owner_pid) {
  THREADENTRY32 record;
  std::memset(&record, 0, sizeof(record));
  record.dwSize = sizeof(record);
  record.th32ThreadID = tid;
  record.th32OwnerProcessID = owner_pid;
  record.th32CurrentProcessID = owner_pid;
  return record;
}

}  // namespace ce::toolhelp
