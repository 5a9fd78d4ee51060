// One read-only question to the process that owns a window (its window tree, its screen's picture):
// one connection, one question carrying nothing but its kind, one answer.
#pragma once

#include "wire_format.h"

#include <string>

namespace ce::ipc {

// The answer's bytes; false, with *out untouched, when the owner is this process or cannot be reached,
// or gives no well-formed answer that it carried out.
bool ask_read_only(HWND top_level, request_kind kind, std::string* out);

}  // namespace ce::ipc
