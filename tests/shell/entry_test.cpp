// The process entry: the command line WinMain receives and the exit status its result becomes.
#include "spawned_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct run_result {
  std::string output;
  int status;
};

run_result run_probe(const std::vector<std::string>& args) {
  const spawned_program probe = spawn_program(ENTRY_PROBE, args);
  const std::string out = read_to_end(probe.output);
  int status = 0;
  waitpid(probe.pid, &status, 0);
  return {out, exit_code(status)};
}

TEST(ProcessEntry, WinMainGetsTheArgumentsAsOneCommandLineAndItsResultIsTheExitStatus) {
  struct entry_case {
    std::vector<std::string> args;
    std::string line;
    int status;
  } cases[] = {
      {{}, "[] units=0", 7},
      {{"abc"}, "[abc] units=3", 7},
      {{"a", "b c", ""}, "[a b c ] units=6", 7},  // joined by single spaces, as they come
      {{"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"}, "[\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80] units=4", 7},  // UTF-16
      {{"fail"}, "[fail] units=4", 5},        // E_FAIL keeps its low 8 bits
      {{"invalid"}, "[invalid] units=7", 87}  // so does E_INVALIDARG
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const run_result r = run_probe(c.args);
    EXPECT_EQ(r.output, "instance=1 previous=1 show=5 line=" + c.line + "\n");
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
