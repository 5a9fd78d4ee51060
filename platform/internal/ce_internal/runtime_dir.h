// The per-user directory where processes of the platform meet (named objects, window sockets).
#pragma once

#include <string>

namespace ce::internal {

// The directory this process uses, chosen, created and checked on first use (see runtime_dir_path).
// Empty when it cannot be trusted: the reason, with what to do about it, then goes to standard error once.
const std::string& runtime_dir();

// $XDG_RUNTIME_DIR/ceplat when that variable names a directory, else ceplat/ in the user's cache
// directory ($XDG_CACHE_HOME, else ~/.cache), which no other user can create first.
std::string runtime_dir_path();

// Creates path (mode 0700, with any missing parent) unless it exists. Returns "" when it can serve as the
// runtime directory, else why not and what to do: it is a symbolic link or no directory, belongs to
// another user, is open to group or others, or is too long for the sockets that live in it.
std::string prepare_runtime_dir(const std::string& path);

}  // namespace ce::internal
