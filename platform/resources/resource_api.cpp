// FindResourceW, LoadResource, SizeofResource, LockResource and FreeResource.
#include <ce/kernel.h>
#include <ce/resources.h>

#include "resource_lookup.h"

namespace {

using ce::internal::resource_entry;
using ce::internal::resource_module;

// The entry behind a resource handle, checked to be one of the module's own.
const resource_entry* entry_of(const resource_module& module, HRSRC handle) {
  // A handle is the address of an element of module.entries, so it is turned back into an index.
  // For a handle below the first element the unsigned subtraction wraps to a huge offset, and the
  // index test then rejects it.
  const auto first = reinterpret_cast<uintptr_t>(module.entries.data());
  const auto offset = reinterpret_cast<uintptr_t>(handle) - first;
  const size_t index = offset / sizeof(resource_entry);
  // The remainder test refuses an address in the middle of an entry, and in an empty module no
  // index passes.
  if (handle == nullptr || offset % sizeof(resource_entry) != 0 || index >= module.entries.size()) return nullptr;
  return &module.entries[index];
}

// The shared pointer to the module is released on return, so the entry is good only while the
// module stays registered.
const resource_entry* checked_entry(HMODULE hModule, HRSRC hResInfo) {
  const auto module = ce::internal::find_resource_module(hModule);
  const resource_entry* entry = module ? entry_of(*module, hResInfo) : nullptr;
  if (entry == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return entry;
}

}  // namespace

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  const auto module = ce::internal::find_resource_module(hModule);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  const resource_entry* entry = ce::internal::find_resource_entry(*module, lpName, lpType, &error);
  // The lookup writes error only when it finds nothing, so a successful call leaves the last error
  // alone.
  if (entry == nullptr) SetLastError(error);
  return reinterpret_cast<HRSRC>(const_cast<resource_entry*>(entry));
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const resource_entry* entry = checked_entry(hModule, hResInfo);
  return entry ? const_cast<BYTE*>(entry->data) : nullptr;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const resource_entry* entry = checked_entry(hModule, hResInfo);
  return entry ? entry->size : 0;
}

// Resources stay mapped for the module's life, so the loaded handle is the data itself.
LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
