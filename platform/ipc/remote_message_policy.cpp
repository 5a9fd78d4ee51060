#include "remote_message_policy.h"

namespace ce::ipc {

bool accept_remote_message(UINT msg, bool posted, LPARAM* lParam) {
  switch (msg) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_ACTIVATE:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:  // key flags and client coordinates: a tap from a test driver
    case WM_LBUTTONUP:
    case WM_HIBERNATE:
      return true;
    case WM_SETTINGCHANGE:
      // Its lParam may name a section as a string pointer; across processes only the action survives.
      *lParam = 0;
      return true;
    case WM_COPYDATA:
      // The data are copied for a send; a posted copy would outlive the sender's data.
      return !posted;
    default:
      return false;
  }
}

}  // namespace ce::ipc
