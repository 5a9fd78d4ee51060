#include "proc_root.h"

#include <cstdlib>

namespace ce::toolhelp {
namespace {

const char* configured_root() {
  const char* configured = std::getenv("CEPLAT_PROC_ROOT");
  return configured && *configured ? configured : "/proc";
}

}  // namespace

std::string proc_root() { return std::string(configured_root()); }

bool is_proc_root(const std::string& root) { return root == configured_root(); }

}  // namespace ce::toolhelp
