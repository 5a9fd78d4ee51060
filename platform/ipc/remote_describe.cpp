// The asking side of a describe request.
#include "remote_read.h"

#include <ce_internal/remote_describe.h>

namespace ce::internal {

bool describe_remote(HWND top_level, std::string* out) {
  return ce::ipc::ask_read_only(top_level, ce::ipc::request_kind::describe, out);
}

}  // namespace ce::internal
