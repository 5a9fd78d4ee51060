/*
 * Chooses the root directory for process files from the environment or a fixed default.
 */
#include "proc_root.h"

#include <cstdlib>

namespace ce::toolhelp {

std::string proc_root() {
  const char* configured = std::getenv("CEPLAT_PROC_ROOT");
  return configured && *configured ? std::string(configured) : std::string("/proc");
}

}  // namespace ce::toolhelp
