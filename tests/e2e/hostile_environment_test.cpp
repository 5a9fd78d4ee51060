// The program where others could get in its way: a runtime directory it must not trust, no runtime
// directory at all, a first copy that is stopped, and command lines made to forge event-log lines.
#include "program_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace {

constexpr const char16_t* app_title = u"Orvantis";
constexpr int access_denied_exit = static_cast<int>(E_FAIL & 0xFF);

class HostileEnvironment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_environment::get(); }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder below the test's root.
std::string fresh_folder(const std::string& name) {
  const std::string path = test_environment::get().root + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

std::vector<std::string> events_of(pid_t pid) {
  std::vector<std::string> mine;
  const std::string who = " " + std::to_string(pid) + " ";
  for (const auto& line : read_event_log()) {
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space, who.size(), who) == 0) mine.push_back(line);
  }
  return mine;
}

// The text of the first event of pid that starts with what (after the time and the pid).
std::string event_text(pid_t pid, const std::string& what) {
  const std::string who = " " + std::to_string(pid) + " ";
  for (const auto& line : events_of(pid)) {
    const size_t at = line.find(who) + who.size();
    if (line.compare(at, what.size(), what) == 0) return line.substr(at);
  }
  return std::string();
}

bool wait_for_event(pid_t pid, const std::string& what, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (!event_text(pid, what).empty()) return true;
    Sleep(20);
  }
  return false;
}

HWND wait_for_window() {
  for (int waited = 0; waited < 15000; waited += 10) {
    if (HWND h = FindWindowW(nullptr, app_title)) return h;
    Sleep(10);
  }
  return nullptr;
}

struct refused_case {
  const char* what;
  std::function<std::string()> runtime_parent;  // XDG_RUNTIME_DIR, whose ceplat/ the program must refuse
  const char* reason;
  const char* remedy;
};

void PrintTo(const refused_case& c, std::ostream* os) { *os << c.what; }

class RefusedRuntimeDirectory : public HostileEnvironment, public ::testing::WithParamInterface<refused_case> {};

TEST_P(RefusedRuntimeDirectory, EndsSayingWhichPathWhatIsWrongAndWhatToDo) {
  const std::string parent = GetParam().runtime_parent();
  const std::string stderr_file = test_environment::get().root + "/stderr-" + std::to_string(getpid()) + ".txt";
  program_process p({}, launch_options{{{"XDG_RUNTIME_DIR", parent}}, stderr_file});
  EXPECT_EQ(p.wait_exit(15000), access_denied_exit);
  const std::string said = read_file(stderr_file);
  EXPECT_NE(said.find(parent + "/ceplat"), std::string::npos) << said;
  EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
  EXPECT_NE(said.find(GetParam().remedy), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    E2E, RefusedRuntimeDirectory,
    ::testing::Values(
        refused_case{"a link",
                     [] {
                       const std::string parent = fresh_folder("linked");
                       symlink(fresh_folder("elsewhere").c_str(), (parent + "/ceplat").c_str());
                       return parent;
                     },
                     "is a symbolic link", "set XDG_RUNTIME_DIR"},
        refused_case{"open to others",
                     [] {
                       const std::string parent = fresh_folder("open");
                       mkdir((parent + "/ceplat").c_str(), 0700);
                       chmod((parent + "/ceplat").c_str(), 0777);
                       return parent;
                     },
                     "is open to other users", "chmod 700"},
        refused_case{"too long for a socket", [] { return fresh_folder(std::string(90, 'd')); },
                     "too long", "set XDG_RUNTIME_DIR to a shorter"}));

TEST_F(HostileEnvironment, WithoutXdgRuntimeDirCopiesMeetInTheUsersCache) {
  const std::string cache = fresh_folder("cache");
  const launch_options no_runtime_dir{{{"XDG_RUNTIME_DIR", std::nullopt}, {"XDG_CACHE_HOME", cache}}, ""};
  program_process first({}, no_runtime_dir);
  ASSERT_TRUE(wait_for_event(first.pid(), "dialog-init", 15000));
  struct stat st;
  const std::string socket = cache + "/ceplat/win-" + std::to_string(first.pid()) + ".sock";
  for (int waited = 0; waited < 5000 && stat(socket.c_str(), &st) != 0; waited += 10) Sleep(10);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  ASSERT_EQ(stat((cache + "/ceplat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  program_process second({"handed"}, no_runtime_dir);
  EXPECT_EQ(second.wait_exit(15000), 1);
  EXPECT_EQ(event_text(first.pid(), "copydata"), "copydata bytes=14 text=handed");
}

TEST_F(HostileEnvironment, AStoppedFirstCopyDelaysASecondLaunchOnlyBriefly) {
  program_process first;
  ASSERT_NE(wait_for_window(), nullptr);
  ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);
  const auto start = std::chrono::steady_clock::now();
  program_process second({"while stopped"});
  // It cannot hand over to a copy that does not answer: after its tries it starts on its own.
  EXPECT_TRUE(wait_for_event(second.pid(), "dialog-init", 30000));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(took.count(), 20000);
  kill(first.pid(), SIGCONT);
}

TEST_F(HostileEnvironment, ACommandLineCannotForgeEventLogLines) {
  program_process first;
  ASSERT_NE(wait_for_window(), nullptr);
  const std::string forged = "1 " + std::to_string(first.pid()) + " activate hwnd=0x2";
  program_process second({"abc\n" + forged + "\r\\\""});
  EXPECT_EQ(second.wait_exit(15000), 1);
  for (const auto& line : read_event_log()) EXPECT_NE(line.rfind("1 ", 0), 0u) << line;
  const std::string bytes = std::to_string((4 + forged.size() + 3 + 1) * 2);
  EXPECT_EQ(event_text(first.pid(), "copydata"), "copydata bytes=" + bytes + " text=abc\\n" + forged + "\\r\\\\\\\"");
}

TEST_F(HostileEnvironment, ALongCommandLineIsLoggedCutBetweenCharacters) {
  program_process first;
  ASSERT_NE(wait_for_window(), nullptr);
  std::string accents;
  for (int i = 0; i < 700; ++i) accents += "\xC3\xA9";  // é, two bytes each
  program_process second({"x" + accents});
  EXPECT_EQ(second.wait_exit(15000), 1);
  const std::string text = event_text(first.pid(), "copydata bytes=1404 text=x");
  ASSERT_FALSE(text.empty());
  const size_t cut = text.size() - std::string("copydata bytes=1404 text=x").size();
  EXPECT_EQ(cut % 2, 0u) << "the cut falls between two characters";
  EXPECT_GT(cut, 500u);
  for (const auto& line : events_of(first.pid())) EXPECT_LE(line.size() + 1, 1024u);
}

}  // namespace
