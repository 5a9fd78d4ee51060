// A temporary directory for the whole test process, removed with everything in it when the process ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& process_temp_dir(const std::string& prefix) {
  struct removed_at_exit {
    std::string path;
    ~removed_at_exit() {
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
