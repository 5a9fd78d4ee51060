// The open keys of this process. Handle values are never reused, so a closed handle stays invalid.
#pragma once

#include "key_path.h"

#include <windows.h>

namespace ce::registry {

HKEY open_handle(const key_path& path);
// The key behind a handle (a predefined root or an open handle); false for anything else.
bool resolve_handle(HKEY hKey, key_path* path);
// False when hKey is not an open handle of this table.
bool close_handle(HKEY hKey);

}  // namespace ce::registry
