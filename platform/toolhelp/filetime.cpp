#include "filetime.h"

#include <time.h>
#include <unistd.h>

namespace ce::toolhelp {
namespace {

constexpr uint64_t units_per_second = 10000000;
constexpr uint64_t unix_epoch_as_filetime = 116444736000000000ull;

uint64_t clock_100ns(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<uint64_t>(now.tv_sec) * units_per_second + static_cast<uint64_t>(now.tv_nsec) / 100;
}

uint64_t ticks_per_second() {
  static const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? static_cast<uint64_t>(ticks) : 100;
}

// The usual tick rates divide the unit rate: then one multiplication gives the same result without
// a division; 0 otherwise.
uint64_t whole_units_per_tick() {
  static const uint64_t units =
      units_per_second % ticks_per_second() == 0 ? units_per_second / ticks_per_second() : 0;
  return units;
}

}  // namespace

uint64_t ticks_to_100ns(uint64_t ticks) {
  const uint64_t per_second = ticks_per_second();
  if (const uint64_t units = whole_units_per_tick()) return ticks * units;
  return ticks / per_second * units_per_second + ticks % per_second * units_per_second / per_second;
}

uint64_t boot_filetime() {
  return unix_epoch_as_filetime + clock_100ns(CLOCK_REALTIME) - clock_100ns(CLOCK_BOOTTIME);
}

}  // namespace ce::toolhelp
