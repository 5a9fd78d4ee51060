// Which window messages may cross between processes: only those whose parameters are plain values,
// since a pointer of another process would crash the receiver. WM_COPYDATA is copied across instead.
#pragma once

#include <windows.h>

namespace ce::ipc {

// False when msg may not be delivered from another process (posted when `posted`, else sent).
// On true, *lParam holds the value to deliver (some messages have it forced to 0).
bool accept_remote_message(UINT msg, bool posted, LPARAM* lParam);

}  // namespace ce::ipc
