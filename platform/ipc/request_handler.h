// Carries out a request from another process on this process's windows.
#pragma once

#include "wire_format.h"

namespace ce::ipc {

// Runs on the publishing thread. Only windows of this process are touched; refused messages are not delivered.
reply handle_request(const request& r);

}  // namespace ce::ipc
