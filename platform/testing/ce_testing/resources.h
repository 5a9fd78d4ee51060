// Test seam of the resource loader: any compiled resource image (.res bytes) as a module of its own.
#pragma once

#include <ce/types.h>

#include <cstddef>

namespace ce_testing {

// Copies exactly size bytes, so a read past the image's end is a read past the copy. Null, with the last
// error ERROR_BAD_FORMAT, when the image is truncated or inconsistent.
HINSTANCE register_resource_image(const void* image, size_t size);
// Forgets the module; its resource handles and data pointers die with it. The executable's stays.
bool unregister_resource_image(HINSTANCE module);

}  // namespace ce_testing
