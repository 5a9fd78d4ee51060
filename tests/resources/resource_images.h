// Resource images for the tests: the compiled test script, and exact-size copies of byte ranges.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

extern const unsigned char test_resources_res[];
extern const std::size_t test_resources_res_size;

// A heap copy of exactly size bytes, so that AddressSanitizer reports any read past its end.
inline std::unique_ptr<BYTE[]> exact_copy(const void* data, size_t size) {
  std::unique_ptr<BYTE[]> copy(new BYTE[size == 0 ? 1 : size]);
  if (size != 0) std::copy_n(static_cast<const BYTE*>(data), size, copy.get());
  return copy;
}

// The bytes of one resource of a module.
inline std::vector<BYTE> resource_bytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return std::vector<BYTE>(data, data + SizeofResource(module, found));
}
