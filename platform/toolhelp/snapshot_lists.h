// What one toolhelp snapshot holds: the records as they are handed out.
#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <string>
#include <vector>

namespace ce::toolhelp {

struct snapshot_lists {
  std::vector<PROCESSENTRY32> processes;
  std::vector<THREADENTRY32> threads;
};

PROCESSENTRY32 process_record(DWORD pid, const std::u16string& name);
THREADENTRY32 thread_record(DWORD tid, DWORD owner_pid);

}  // namespace ce::toolhelp
