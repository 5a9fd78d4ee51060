// Burns one core in user mode until it is killed; gives up by itself after two minutes so that a lost
// child never lingers. Tests copy it under names of their own, which is how the process list shows it.
#include <chrono>

int main() {
  const auto started = std::chrono::steady_clock::now();
  volatile unsigned long long sink = 1;
  while (std::chrono::steady_clock::now() - started < std::chrono::minutes(2))
    for (int i = 0; i < 1000000; ++i) sink = sink * 6364136223846793005ull + 1442695040888963407ull;
  return 0;
}
