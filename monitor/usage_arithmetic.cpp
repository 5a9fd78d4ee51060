/*
 * Turns 100 ns FILETIME counts into 32-bit milliseconds, and ratios of milliseconds into whole
 * percentages capped below 2^32.
 */
#include "usage_arithmetic.h"

namespace {

LONGLONG filetime_count(const FILETIME& time) {
  ULARGE_INTEGER count;
  count.u.LowPart = time.dwLowDateTime;
  count.u.HighPart = time.dwHighDateTime;
  return static_cast<LONGLONG>(count.QuadPart);
}

// The largest float below 2^32: beyond it a conversion to 32 bits is undefined.
const float largest_percent = 4294967040.0f;

}  // namespace

DWORD filetime_to_ms(const FILETIME& time) { return static_cast<DWORD>(filetime_count(time) / 10000); }

bool filetime_went_back(const FILETIME& earlier, const FILETIME& later) {
  return static_cast<ULONGLONG>(filetime_count(later)) < static_cast<ULONGLONG>(filetime_count(earlier));
}

// With 1000 ms elapsed, 250 ms gives 0.25 and then 25, 1500 ms gives 150, and 4 ms gives 0.4,
// truncated to 0.
DWORD percent_of(DWORD ms, DWORD elapsed) {
  if (elapsed == 0) return 0;
  const float quotient = static_cast<float>(ms) / static_cast<float>(elapsed);
  const float percent = quotient * 100.0f;
  return percent < largest_percent ? static_cast<DWORD>(percent) : static_cast<DWORD>(largest_percent);
}
