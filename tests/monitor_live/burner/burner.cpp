// Burns one core until it is killed: in user mode (user_burner) or inside system calls (kernel_burner).
// Gives up by itself after two minutes so that a lost child never lingers.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

typedef std::chrono::steady_clock clock_type;
const auto lifetime = std::chrono::minutes(2);

bool expired(clock_type::time_point started) { return clock_type::now() - started > lifetime; }

#if defined(BURN_MODE_kernel)
// Reading /dev/zero leaves the work of filling the buffer to the kernel.
int burn(clock_type::time_point started) {
  const int zero = open("/dev/zero", O_RDONLY);
  if (zero < 0) return 1;
  std::vector<char> buffer(1 << 20);
  while (!expired(started))
    if (read(zero, buffer.data(), buffer.size()) < 0) return 1;
  return 0;
}
#else
int burn(clock_type::time_point started) {
  volatile unsigned long long sink = 1;
  while (!expired(started))
    for (int i = 0; i < 1000000; ++i) sink = sink * 6364136223846793005ull + 1442695040888963407ull;
  return 0;
}
#endif

}  // namespace

int main() { return burn(clock_type::now()); }
