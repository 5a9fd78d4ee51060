// The per-user directory where processes of the platform meet (named objects, window sockets).
#pragma once

#include <string>

namespace ce::internal {

// $XDG_RUNTIME_DIR/ceplat when that variable names a directory, else <tmp>/ceplat-<uid>.
// Created with mode 0700 on first use; refused (empty string, errno set) when it is a symbolic link,
// is not a directory, belongs to another user or is open to group or others.
const std::string& runtime_dir();

// Creates path (mode 0700) unless it exists, and returns it when it is trustworthy as above, else "".
std::string prepare_runtime_dir(const std::string& path);

}  // namespace ce::internal
