// Linked into every test program: its processes, and the programs it starts, meet in a runtime
// directory of their own that goes when the test program ends, never in the user's real one.
#include <process_temp_dir.h>

#include <stdlib.h>

namespace {

const bool private_runtime_dir = [] {
  setenv("XDG_RUNTIME_DIR", process_temp_dir("ceplat-test").c_str(), 1);
  return true;
}();

}  // namespace
