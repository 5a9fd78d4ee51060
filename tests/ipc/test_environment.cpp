#include "test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

struct runtime_root {
  std::string path;
  runtime_root() {
    char tmpl[] = "/tmp/ipc-test-XXXXXX";
    path = mkdtemp(tmpl);
    setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
  ~runtime_root() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

runtime_root& root() {
  static runtime_root r;
  return r;
}

// Set while the process starts, before the platform first looks at its runtime directory.
const bool prepared = (root(), true);

}  // namespace

const std::string& test_runtime_root() { return root().path; }
std::string test_socket_dir() { return root().path + "/ceplat"; }
