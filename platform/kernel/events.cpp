/*
 * Creates events and changes their state through handles. Creation goes through the named-object
 * code, which also handles unnamed events, while EventModify finds the object first and then
 * changes it under kernel_lock().
 */
#include "event_object.h"
#include "fault_injection.h"
#include "handle_table.h"
#include "named_objects.h"

#include <windows.h>

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  using namespace ce::kernel;
  if (take_create_event_failure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Not run when this process already has the named event, so both flags are then ignored.
  auto make = [&] { return std::make_shared<event_object>(bManualReset != FALSE, bInitialState != FALSE); };
  return create_or_open_named(lpName, object_kind::event, make);
}

BOOL WINAPI EventModify(HANDLE hEvent, DWORD func) {
  using namespace ce::kernel;
  // The cast gives null both for an unknown handle and for an object of another kind.
  auto object = std::dynamic_pointer_cast<event_object>(lookup_handle(hEvent));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(kernel_lock());
  switch (func) {
    case EVENT_SET:
      object->set();
      return TRUE;
    case EVENT_RESET:
      object->reset();
      return TRUE;
    case EVENT_PULSE:
      // Releases the threads waiting now (one for auto-reset), then leaves the event reset.
      object->set();
      object->reset();
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
