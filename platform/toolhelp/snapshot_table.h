// The open toolhelp snapshots of this process, by handle.
#pragma once

#include "snapshot_lists.h"

namespace ce::toolhelp {

// Snapshot handles lie above 2^32, out of the range of kernel handles, thread ids and process ids.
HANDLE insert_snapshot(snapshot_lists lists);
bool close_snapshot(HANDLE h);

enum class step { first, next };
// Copies the record at the snapshot's position and moves past it; FALSE with the last error set otherwise.
BOOL deliver_process(HANDLE h, step how, PROCESSENTRY32* record);
BOOL deliver_thread(HANDLE h, step how, THREADENTRY32* record);

}  // namespace ce::toolhelp
