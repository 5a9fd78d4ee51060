// Where the process file system is read from: $CEPLAT_PROC_ROOT when set and not empty, else /proc.
#pragma once

#include <string>

namespace ce::toolhelp {

// Read anew on every call, so that a test may point it at a tree of its own.
std::string proc_root();
// Whether root is where the process file system is read from now; allocates nothing.
bool is_proc_root(const std::string& root);

}  // namespace ce::toolhelp
