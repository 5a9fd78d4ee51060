/*
 * Creates and releases mutexes by handle, and closes handles of whatever kind. Ownership is
 * recorded by thread id, so a release succeeds only on the owning thread.
 */
#include "handle_table.h"
#include "mutex_object.h"
#include "named_objects.h"

#include <windows.h>

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  using namespace ce::kernel;
  // Id 0 stands for no owner and gives a free mutex; otherwise the creator starts with a count of
  // 1 and owes one ReleaseMutex.
  const DWORD owner = bInitialOwner ? GetCurrentThreadId() : 0;
  auto make = [&] { return std::make_shared<mutex_object>(owner); };
  return create_or_open_named(lpName, object_kind::mutex, make);
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  using namespace ce::kernel;
  auto object = std::dynamic_pointer_cast<mutex_object>(lookup_handle(hMutex));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(kernel_lock());
  if (!object->release(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (!ce::kernel::close_handle(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
