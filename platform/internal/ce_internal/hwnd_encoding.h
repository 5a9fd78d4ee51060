// How a window handle names its owning process and the window within it.
// Values are even, so a handle with its lowest bit set can be recognised and cleared.
#pragma once

#include <ce/types.h>

namespace ce::internal {

inline HWND make_hwnd(DWORD pid, DWORD index) {
  return reinterpret_cast<HWND>((static_cast<uintptr_t>(pid) << 32) | (static_cast<uintptr_t>(index) << 1));
}
inline HWND strip_low_bit(HWND h) { return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(h) & ~uintptr_t{1}); }
inline DWORD hwnd_pid(HWND h) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(h) >> 32); }
inline DWORD hwnd_index(HWND h) { return static_cast<DWORD>((reinterpret_cast<uintptr_t>(h) & 0xFFFFFFFFu) >> 1); }

}  // namespace ce::internal
