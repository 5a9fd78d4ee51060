// The asking side of a screenshot request.
#include "remote_read.h"

#include <ce_internal/remote_screenshot.h>

namespace ce::internal {

bool screenshot_remote(HWND top_level, std::vector<unsigned char>* png) {
  std::string bytes;
  if (!png || !ce::ipc::ask_read_only(top_level, ce::ipc::request_kind::screenshot, &bytes)) return false;
  png->assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace ce::internal
