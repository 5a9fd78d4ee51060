// What the toolhelp calls ask of an installed fake process table.
#pragma once

#include "snapshot_lists.h"

namespace ce::toolhelp::fake {

enum class snapshot_answer { not_installed, failed, filled };
snapshot_answer take_snapshot(DWORD flags, snapshot_lists* lists);

// Runs the table's thread-walk hook, outside every lock, so that it may call in or throw.
void run_thread_walk_hook();

struct thread_reading {
  DWORD owner_pid = 0;
  ULONGLONG kernel_100ns = 0;
  ULONGLONG user_100ns = 0;
  bool readable = false;
};
enum class times_answer { not_installed, unknown_thread, found };
times_answer read_thread(DWORD tid, thread_reading* reading);

}  // namespace ce::toolhelp::fake
