// A temporary directory for the whole test process, removed with everything in it when the process ends.
// Every call returns the same directory (the prefix of the first call names it).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& process_temp_dir(const std::string& prefix) {
  struct removed_at_exit {
    std::string path;
    pid_t owner = getpid();
    ~removed_at_exit() {
      // A forked child that exits normally leaves its parent's directory alone.
      if (getpid() != owner) return;
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const removed_at_exit dir{[&] {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return std::string(mkdtemp(&pattern[0]));
  }()};
  return dir.path;
}
