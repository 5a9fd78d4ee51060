// The processes and threads of the machine, read from the process file system.
#pragma once

#include <string>

#include "snapshot_lists.h"

namespace ce::toolhelp {

// Adds a record for every process (or thread) under root. Entries that vanish or cannot be read during
// the walk are left out; false only when root itself cannot be read.
bool walk_processes(const std::string& root, std::vector<PROCESSENTRY32>* records);
bool walk_threads(const std::string& root, std::vector<THREADENTRY32>* records);

}  // namespace ce::toolhelp
