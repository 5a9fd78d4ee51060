// The modules whose resources the loader knows: the executable's (embedded at build time) and those that
// tests register. A module's entries never change once it is registered, so lookups hand out pointers.
#pragma once

#include <ce/types.h>

#include <memory>
#include <vector>

#include "res_file.h"

namespace ce::internal {

struct resource_module {
  std::unique_ptr<BYTE[]> owned_image;  // null for the executable's image, which is static
  std::vector<resource_entry> entries;
};

// The module behind a handle (null names the executable); null for an unknown handle.
std::shared_ptr<const resource_module> find_resource_module(HMODULE module);

HMODULE executable_module_handle();

// The executable's image, called once before main by the unit that embeds it.
void register_executable_resources(const BYTE* image, size_t size);

// Copies an image into a new module; null (with the last error set) when the image is refused.
HMODULE register_resource_module(const void* image, size_t size);
bool unregister_resource_module(HMODULE module);

}  // namespace ce::internal
