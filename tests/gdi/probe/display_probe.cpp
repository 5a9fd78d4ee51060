// Prints the name of the display the stand-in chooses from the environment.
#include <ce_testing/display.h>

#include <cstdio>

int main() {
  std::printf("%s\n", ce_testing::display_name().c_str());
  return 0;
}
