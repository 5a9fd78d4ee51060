// The user's own folders, as the platform's modules find and create them.
#pragma once

#include <string>

namespace ce::internal {

// $HOME, else the home folder in the user database, else "/".
std::string home_directory();
// Creates path and each missing folder above it with mode 0700; false (errno set) when one cannot be made.
bool make_directories(const std::string& path);

}  // namespace ce::internal
