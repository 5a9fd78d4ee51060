// The device's process list and thread times, each read into a fresh map; what cannot be read is absent.
#pragma once

#include "snapshot_records.h"

process_name_map snapshot_process_names();

// Runs the thread walk with access to all processes; the caller's access is restored afterwards.
thread_times_map snapshot_thread_times();
