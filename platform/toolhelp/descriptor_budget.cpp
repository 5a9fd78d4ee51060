#include "descriptor_budget.h"

#include <sys/resource.h>

#include <mutex>

namespace ce::toolhelp {
namespace {

// How far the soft limit is raised, at most, to make room for the cache.
constexpr rlim_t wanted_descriptors = 65536;

void raise_soft_limit() {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t target = limit.rlim_max < wanted_descriptors ? limit.rlim_max : wanted_descriptors;
  if (limit.rlim_cur >= target) return;
  limit.rlim_cur = target;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

size_t cache_descriptor_budget() {
  static std::once_flag raised;
  std::call_once(raised, raise_soft_limit);
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const rlim_t soft = limit.rlim_cur;
  return soft > descriptor_headroom ? static_cast<size_t>(soft - descriptor_headroom) : 0;
}

}  // namespace ce::toolhelp
