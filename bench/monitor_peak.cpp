// Runs the usage monitor for a number of passes at a short interval and prints its peak resident memory:
// "peak_kib: N".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "usage_monitor.h"

namespace {

long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct pass_counter {
  HANDLE done;
  int wanted;
  int* passes;
  void operator()(const usage_map&, unsigned int) const {
    if (++*passes == wanted) SetEvent(done);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int passes_wanted = argc > 1 ? std::atoi(argv[1]) : 100;
  const DWORD interval_ms = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 10;
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int passes = 0;
  {
    usage_monitor monitor;
    monitor.start(pass_counter{done, passes_wanted, &passes}, interval_ms);
    WaitForSingleObject(done, INFINITE);
    monitor.stop(INFINITE);
  }
  CloseHandle(done);
  std::printf("passes: %d peak_kib: %ld\n", passes, peak_resident_kib());
  return 0;
}
