// FILETIME values of thread times.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ce::toolhelp {

inline FILETIME filetime_of(uint64_t count_100ns) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(count_100ns);
  time.dwHighDateTime = static_cast<DWORD>(count_100ns >> 32);
  return time;
}

// Clock ticks of /proc as 100 ns units.
uint64_t ticks_to_100ns(uint64_t ticks);
// The moment of boot as 100 ns units since 1 January 1601.
uint64_t boot_filetime();
// A moment given in clock ticks after boot, in the same units.
inline uint64_t boot_ticks_to_filetime(uint64_t boot, uint64_t ticks_after_boot) {
  return boot + ticks_to_100ns(ticks_after_boot);
}

}  // namespace ce::toolhelp
