// The display is chosen from CEPLAT_DISPLAY; a name that is none, or an X server that is not there,
// ends the program with a message instead of running unseen.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace {

struct outcome {
  int exit_code = -1;
  std::string output;
};

outcome run_probe(const std::string& environment) {
  const std::string command = "env " + environment + " " DISPLAY_PROBE " 2>&1";
  outcome result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(DisplayChoice, HeadlessIsChosenByNameOrWithoutADesktop) {
  for (const char* environment : {"CEPLAT_DISPLAY=headless", "-u CEPLAT_DISPLAY -u DISPLAY"}) {
    const outcome o = run_probe(environment);
    EXPECT_EQ(o.exit_code, 0) << environment << ": " << o.output;
    EXPECT_EQ(o.output, "headless\n") << environment;
  }
}

TEST(DisplayChoice, AnUnknownNameEndsTheProgramNamingItAndTheChoices) {
  const outcome o = run_probe("CEPLAT_DISPLAY=wayland");
  EXPECT_NE(o.exit_code, 0);
  EXPECT_NE(o.output.find("CEPLAT_DISPLAY=wayland"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("headless"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("wayland\n"), std::string::npos);  // the probe never got to print a name
}

TEST(DisplayChoice, X11WithoutAServerEndsTheProgram) {
  const outcome o = run_probe("CEPLAT_DISPLAY=x11 DISPLAY=:64999");
  EXPECT_NE(o.exit_code, 0) << o.output;
  EXPECT_NE(o.output.find("x11"), std::string::npos) << o.output;
}

}  // namespace
