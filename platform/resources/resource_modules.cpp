/*
 * Keeps a locked map from handle values to modules and fills it from parsed resource images. A
 * registration parses its image into a fresh module and then publishes it as a pointer to const,
 * so lookups share an entry list that no longer changes. Lookups give out shared pointers, which
 * keep a module alive for their holder even after it is removed. A null handle is translated to
 * the executable's before it reaches the map.
 */
#include "resource_modules.h"

#include <ce/kernel.h>

#include <cstring>
#include <map>
#include <mutex>

namespace ce::internal {

namespace {

// Module handles look like the device's load addresses: the executable at 0x10000, others above it.
constexpr uintptr_t executable_handle_value = 0x00010000;
constexpr uintptr_t module_handle_step = 0x00010000;

class module_registry {
 public:
  // An empty module is there from the start, so looking up the executable succeeds even before its
  // resources are registered.
  module_registry() { modules_[executable_handle_value] = std::make_shared<resource_module>(); }

  std::shared_ptr<const resource_module> find(uintptr_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = modules_.find(handle);
    return it == modules_.end() ? nullptr : it->second;
  }

  void set(uintptr_t handle, std::shared_ptr<const resource_module> module) {
    std::lock_guard<std::mutex> lock(mutex_);
    modules_[handle] = std::move(module);
  }

  uintptr_t add(std::shared_ptr<const resource_module> module) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Incremented before use, so the first added module gets 0x20000. Values are not reused after
    // a removal, so a stale handle does not come to name a newer module.
    next_handle_ += module_handle_step;
    modules_[next_handle_] = std::move(module);
    return next_handle_;
  }

  bool remove(uintptr_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return handle != executable_handle_value && modules_.erase(handle) == 1;
  }

 private:
  std::mutex mutex_;
  std::map<uintptr_t, std::shared_ptr<const resource_module>> modules_;
  uintptr_t next_handle_ = executable_handle_value;
};

// Never destroyed: static destructors of other units may still look resources up.
module_registry& registry() {
  static module_registry* const instance = new module_registry;
  return *instance;
}

uintptr_t handle_value(HMODULE module) {
  return module == nullptr ? executable_handle_value : reinterpret_cast<uintptr_t>(module);
}

}  // namespace

std::shared_ptr<const resource_module> find_resource_module(HMODULE module) {
  return registry().find(handle_value(module));
}

HMODULE executable_module_handle() { return reinterpret_cast<HMODULE>(executable_handle_value); }

void register_executable_resources(const BYTE* image, size_t size) {
  auto module = std::make_shared<resource_module>();
  if (!parse_res_file(image, size, module->entries))
    OutputDebugStringW(u"The executable's resources are damaged and were not loaded.\n");
  registry().set(executable_handle_value, std::move(module));
}

HMODULE register_resource_module(const void* image, size_t size) {
  auto module = std::make_shared<resource_module>();
  // Exactly size bytes, so that a read past the end is a read outside the allocation.
  module->owned_image.reset(new BYTE[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(module->owned_image.get(), image, size);
  // Parsing the copy, not the caller's buffer, lets the entries' data pointers live as long as the
  // module.
  if (!parse_res_file(module->owned_image.get(), size, module->entries)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(registry().add(std::move(module)));
}

// Null means the executable here too, and the registry refuses to remove that one, so the result
// is false.
bool unregister_resource_module(HMODULE module) { return registry().remove(handle_value(module)); }

}  // namespace ce::internal

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  if (lpModuleName == nullptr) return ce::internal::executable_module_handle();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}
