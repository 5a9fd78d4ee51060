// The processes of the machine, read from the process file system (the threads: thread_stat_cache.h).
#pragma once

#include <string>

#include "snapshot_lists.h"

namespace ce::toolhelp {

// Adds a record for every process under root. Entries that vanish or cannot be read during
// the walk are left out; false only when root itself cannot be read.
bool walk_processes(const std::string& root, std::vector<PROCESSENTRY32>* records);

}  // namespace ce::toolhelp
