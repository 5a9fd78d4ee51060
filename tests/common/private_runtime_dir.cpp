// Linked into every test program: its processes, and the programs it starts, meet in a runtime
// directory of their own that goes when the test program ends, never in the user's real one; and they
// draw on no desktop unless a test asks for a display itself.
#include <process_temp_dir.h>

#include <stdlib.h>

namespace {

const bool private_runtime_dir = [] {
  setenv("XDG_RUNTIME_DIR", process_temp_dir("ceplat-test").c_str(), 1);
  setenv("CEPLAT_DISPLAY", "headless", 0);
  return true;
}();

}  // namespace
