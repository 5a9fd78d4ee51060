// LoadStringW: string tables come in blocks of sixteen counted UTF-16 strings; block n + 1 holds the
// strings n * 16 to n * 16 + 15.
#include <ce/kernel.h>
#include <ce/resources.h>

#include <algorithm>
#include <cstring>

#include "byte_reader.h"
#include "resource_lookup.h"

namespace {

constexpr UINT strings_per_block = 16;

struct counted_string {
  const WCHAR* text = nullptr;
  size_t length = 0;
};

// The string's place in its block; false with the last error set when there is no such block or the block
// does not hold the string it should.
bool find_string(HINSTANCE instance, UINT id, counted_string& out) {
  const auto module = ce::internal::find_resource_module(instance);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  DWORD error = ERROR_SUCCESS;
  const ce::internal::resource_entry* block =
      ce::internal::find_resource_entry(*module, MAKEINTRESOURCEW(id / strings_per_block + 1), RT_STRING, &error);
  if (block == nullptr) {
    SetLastError(error);
    return false;
  }
  ce::internal::byte_reader reader(block->data, block->size);
  for (UINT index = 0; index < id % strings_per_block; ++index) reader.skip(size_t{reader.u16()} * sizeof(WCHAR));
  out.length = reader.u16();
  out.text = reinterpret_cast<const WCHAR*>(reader.position());
  reader.skip(out.length * sizeof(WCHAR));
  if (!reader.ok()) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

}  // namespace

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  counted_string found;
  const bool exists = find_string(hInstance, uID, found);
  if (exists && found.length == 0) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  if (!exists || found.length == 0) {
    if (cchBufferMax > 0) lpBuffer[0] = 0;
    return 0;
  }
  if (cchBufferMax == 0) {
    const WCHAR* text = found.text;
    std::memcpy(lpBuffer, &text, sizeof text);
    return static_cast<int>(found.length);
  }
  const size_t copied = std::min(found.length, static_cast<size_t>(cchBufferMax) - 1);
  std::copy_n(found.text, copied, lpBuffer);
  lpBuffer[copied] = 0;
  if (copied == 0) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(copied);
}
