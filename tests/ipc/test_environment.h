// Each run of the test executable gets its own runtime directory, so its window sockets meet only its
// own children's.
#pragma once

#include <string>

// The directory that XDG_RUNTIME_DIR names for this run (set before any test runs).
const std::string& test_runtime_root();
// Where the platform keeps its sockets below it.
std::string test_socket_dir();
