// Reads whole snapshots through the toolhelp calls, as a caller on the device does.
#pragma once

#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace toolhelp_testing {

// Walks a toolhelp snapshot with a First and Next pair and returns its records by value, so
// callers can search them after the snapshot is closed. A snapshot that cannot be taken gives an
// empty vector, just as an empty list does. The process and thread helpers build on this walk,
// while thread_times() turns one GetThreadTimes call into plain 64-bit numbers and access_scope
// changes the access mask around such calls.
template <typename Record>
std::vector<Record> all_records(DWORD flags, BOOL(WINAPI* first)(HANDLE, Record*),
                                BOOL(WINAPI* next)(HANDLE, Record*)) {
  std::vector<Record> records;
  const HANDLE snapshot = CreateToolhelp32Snapshot(flags, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return records;
  Record record;
  std::memset(&record, 0, sizeof(record));
  // The calls refuse a record whose dwSize is not exact. The same record serves the whole walk, so
  // setting it once is enough.
  record.dwSize = sizeof(record);
  for (BOOL more = first(snapshot, &record); more; more = next(snapshot, &record)) records.push_back(record);
  CloseToolhelp32Snapshot(snapshot);
  return records;
}

inline std::vector<PROCESSENTRY32> all_processes() {
  return all_records(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, Process32First, Process32Next);
}

inline std::vector<THREADENTRY32> all_threads() { return all_records(TH32CS_SNAPTHREAD, Thread32First, Thread32Next); }

inline std::u16string name_of(const PROCESSENTRY32& record) {
  // The search stops at the first null or after MAX_PATH characters, so a name that fills the
  // array without a terminator is not read past its end.
  const WCHAR* end = record.szExeFile + MAX_PATH;
  return std::u16string(record.szExeFile, std::find(record.szExeFile, end, WCHAR(0)));
}

// The name under which the snapshot lists pid; "<absent>" when it does not list it.
inline std::u16string listed_name(DWORD pid) {
  for (const PROCESSENTRY32& record : all_processes())
    if (record.th32ProcessID == pid) return name_of(record);
  return u"<absent>";
}

// Widening through uintptr_t adds zero bits, so on a 64-bit build the id 0xFFFFFFFF does not turn
// into INVALID_HANDLE_VALUE.
inline HANDLE as_handle(DWORD tid) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tid)); }

inline unsigned long long count_of(const FILETIME& time) {
  // The high half is widened before the shift, or its bits would be lost: high 1 and low 5 give
  // 4294967301.
  return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

struct times_result {
  BOOL ok = FALSE;
  DWORD error = 0;
  unsigned long long creation = 0;
  unsigned long long kernel = 0;
  unsigned long long user = 0;
};

inline times_result thread_times(HANDLE thread) {
  FILETIME creation = {0, 0}, exit = {1, 1}, kernel = {0, 0}, user = {0, 0};
  times_result result;
  // Clears any error left by an earlier call, so that result.error belongs to this one.
  SetLastError(0);
  result.ok = GetThreadTimes(thread, &creation, &exit, &kernel, &user);
  result.error = GetLastError();
  result.creation = count_of(creation);
  result.kernel = count_of(kernel);
  result.user = count_of(user);
  return result;
}

// Sets the calling thread's access mask for the life of the object.
class access_scope {
 public:
  // SetProcPermissions returns the previous mask, which the destructor puts back; nested scopes
  // therefore unwind in reverse order.
  explicit access_scope(DWORD mask) : m_saved(SetProcPermissions(mask)) {}
  ~access_scope() { SetProcPermissions(m_saved); }
  access_scope(const access_scope&) = delete;
  access_scope& operator=(const access_scope&) = delete;

 private:
  DWORD m_saved;
};

constexpr DWORD all_access = 0xFFFFFFFF;
constexpr DWORD own_access = 1;

}  // namespace toolhelp_testing
