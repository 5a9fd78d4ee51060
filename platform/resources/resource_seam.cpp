/*
 * Forwards the registration and removal of resource images from the test interface to the module
 * registry.
 */
#include <ce_testing/resources.h>

#include "resource_modules.h"

namespace ce_testing {

HINSTANCE register_resource_image(const void* image, size_t size) {
  return ce::internal::register_resource_module(image, size);
}

bool unregister_resource_image(HINSTANCE module) { return ce::internal::unregister_resource_module(module); }

}  // namespace ce_testing
