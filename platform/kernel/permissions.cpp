#include <windows.h>

namespace {
// A thread starts with access to its own process only, as on the device.
constexpr DWORD own_process_only = 1;
thread_local DWORD permissions = own_process_only;
}  // namespace

DWORD WINAPI SetProcPermissions(DWORD newperms) {
  const DWORD previous = permissions;
  permissions = newperms;
  return previous;
}

DWORD WINAPI GetCurrentPermissions() { return permissions; }
