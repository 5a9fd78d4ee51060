// Kernel handles as the other platform modules see them.
#pragma once

#include <ce/types.h>

namespace ce::internal {

// Kernel handles lie in their own range, above every thread and process id, so a thread id passed
// where a handle is expected can be told apart.
bool is_kernel_handle_value(HANDLE h);
// The thread id behind a thread handle; false when h is not an open thread handle.
bool thread_id_of_handle(HANDLE h, DWORD* tid);

}  // namespace ce::internal
