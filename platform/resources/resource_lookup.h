// Finding an entry of a module by type and name, as FindResourceW and LoadStringW do.
#pragma once

#include "resource_modules.h"

namespace ce::internal {

// The best entry for the user's language; null with *error set (a system error code) when there is none.
const resource_entry* find_resource_entry(const resource_module& module, LPCWSTR name, LPCWSTR type, DWORD* error);

}  // namespace ce::internal
