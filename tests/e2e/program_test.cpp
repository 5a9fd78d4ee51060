/*
 * Drives the real program from outside: the tests start children, find the window by its title,
 * post commands to it, and read the outcome from exit codes, the registry key and the event log. A
 * child ends with 1 after Done or OK, or after handing over to a running copy, and with 2 after a
 * cancel or close. SetUpTestSuite prepares the environment first, so that this process and its
 * children meet in the same runtime directory.
 */
#include "program_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char16_t* app_title = u"Orvantis";
constexpr UINT id_done = 0xE790;
constexpr UINT id_cancel = 0xE791;

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_environment::get(); }
};

HWND wait_for_window(int timeout_ms = 15000) {
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    if (HWND h = FindWindowW(nullptr, app_title)) return h;
    Sleep(10);
  }
  return nullptr;
}

bool app_key_exists() {
  HKEY key = nullptr;
  // Opening, unlike creating, leaves a missing key missing, so the check cannot bring about what
  // it tests.
  const LONG r = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\WTL\\Orvantis", 0, KEY_READ, &key);
  if (r == ERROR_SUCCESS) RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// Lines of the event log written by one process that contain a fragment.
size_t count_events(pid_t pid, const std::string& fragment) {
  // The spaces around the pid keep 12 from matching inside 123.
  const std::string who = " " + std::to_string(pid) + " ";
  size_t n = 0;
  for (const auto& line : read_event_log())
    if (line.find(who) != std::string::npos && line.find(fragment) != std::string::npos) ++n;
  return n;
}

struct close_case {
  const char* what;
  UINT message;
  WPARAM wparam;
  int exit_code;
  bool saves;
};

void PrintTo(const close_case& c, std::ostream* os) { *os << c.what; }

class CloseByUser : public Program, public ::testing::WithParamInterface<close_case> {};

TEST_P(CloseByUser, EndsWithItsExitCodeAndSavesOnlyOnDoneOrOk) {
  const close_case& c = GetParam();
  // The key must be absent before the run, or its presence afterwards would prove nothing; a
  // saving case therefore needs a registry directory that no earlier saving case has used.
  ASSERT_FALSE(app_key_exists());
  program_process first;
  HWND window = wait_for_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PostMessageW(window, c.message, c.wparam, 0));
  EXPECT_EQ(first.wait_exit(15000), c.exit_code);
  EXPECT_EQ(app_key_exists(), c.saves);
  EXPECT_EQ(FindWindowW(nullptr, app_title), nullptr);
}

INSTANTIATE_TEST_SUITE_P(E2E, CloseByUser,
                         ::testing::Values(close_case{"Done", WM_COMMAND, id_done, 1, true},
                                           close_case{"OK", WM_COMMAND, IDOK, 1, true},
                                           close_case{"Cancel", WM_COMMAND, id_cancel, 2, false},
                                           close_case{"IDCANCEL", WM_COMMAND, IDCANCEL, 2, false},
                                           close_case{"WM_CLOSE", WM_CLOSE, 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Program, LaterDoneOpensTheExistingKey) {
  for (int run = 0; run < 2; ++run) {
    program_process p;
    HWND window = wait_for_window();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_COMMAND, id_done, 0);
    EXPECT_EQ(p.wait_exit(15000), 1);
    EXPECT_TRUE(app_key_exists());
  }
}

TEST_F(Program, SecondLaunchHandsItsCommandLineToTheFirstAndEnds) {
  program_process first;
  ASSERT_NE(wait_for_window(), nullptr);
  const auto start = std::chrono::steady_clock::now();
  program_process second({"abc", "def"});
  EXPECT_EQ(second.wait_exit(15000), 1);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_TRUE(first.running());
  // The 16 bytes are the 7 characters of "abc def" plus the terminator, two bytes each: (7 + 1) *
  // 2.
  EXPECT_EQ(count_events(first.pid(), "copydata bytes=16 text=abc def"), 1u);
  EXPECT_GE(count_events(first.pid(), "activate"), 1u);
  PostMessageW(wait_for_window(), WM_COMMAND, id_cancel, 0);
  EXPECT_EQ(first.wait_exit(15000), 2);
}

TEST_F(Program, SecondLaunchWithoutCommandLineOnlyActivates) {
  program_process first;
  ASSERT_NE(wait_for_window(), nullptr);
  // The first copy may log an activation of its own at its start, so the test looks for an
  // increase and not for a fixed count.
  const size_t activations = count_events(first.pid(), "activate");
  program_process second;
  EXPECT_EQ(second.wait_exit(15000), 1);
  EXPECT_EQ(count_events(first.pid(), "copydata"), 0u);
  EXPECT_GT(count_events(first.pid(), "activate"), activations);
  PostMessageW(wait_for_window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(first.wait_exit(15000), 2);
}

// This test process plays a first copy that holds the lock but has no window yet.
LRESULT CALLBACK stand_in_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_CREATE passes the counter's address, so messages that come earlier during
  // creation count nothing.
  static int* copies = nullptr;
  if (msg == WM_CREATE) copies = static_cast<int*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
  if (msg == WM_COPYDATA && copies) ++*copies;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(Program, SecondLaunchWaitsForAFirstCopyThatIsStillStarting) {
  // No window exists yet, just the mutex under the application's name; that alone must make the
  // second launch wait instead of starting or giving up.
  HANDLE lock = CreateMutexW(nullptr, FALSE, app_title);
  ASSERT_NE(lock, nullptr);
  const auto start = std::chrono::steady_clock::now();
  program_process second({"late"});
  Sleep(450);
  EXPECT_TRUE(second.running());
  WNDCLASSW wc{};
  wc.lpfnWndProc = stand_in_window_proc;
  wc.lpszClassName = u"FirstCopyStandIn";
  RegisterClassW(&wc);
  int copies = 0;
  HWND window = CreateWindowExW(0, u"FirstCopyStandIn", app_title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, &copies);
  ASSERT_NE(window, nullptr);
  int exit_code = -1;
  // wait_exit(0) polls without blocking, so this thread goes on dispatching. The second launch
  // sends WM_COPYDATA to the window of this thread and would get no answer during a blocking wait.
  while ((exit_code = second.wait_exit(0)) < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(copies, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
  DestroyWindow(window);
  CloseHandle(lock);
}

TEST_F(Program, AKilledCopyLeavesNothingInTheWay) {
  {
    program_process first;
    ASSERT_NE(wait_for_window(), nullptr);
    // SIGKILL leaves the first copy no chance to clean up its lock or window, and the child is
    // reaped before the next one starts.
    first.kill_hard();
  }
  program_process again;
  HWND window = wait_for_window();
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_COMMAND, id_done, 0);
  EXPECT_EQ(again.wait_exit(15000), 1);
}

TEST_F(Program, TenCopiesAtOnceGiveExactlyOneWindow) {
  std::vector<std::unique_ptr<program_process>> copies;
  for (int i = 0; i < 10; ++i) copies.push_back(std::make_unique<program_process>());
  HWND window = wait_for_window();
  ASSERT_NE(window, nullptr);
  int handed_over = 0;
  program_process* survivor = nullptr;
  for (auto& c : copies) {
    // The survivor uses up the 8 seconds and yields -1, the others yield 1. Some other exit code
    // raises no count, so the check for 9 catches it.
    const int code = c->wait_exit(8000);
    if (code == 1) ++handed_over;
    else if (code < 0) survivor = c.get();
  }
  EXPECT_EQ(handed_over, 9);
  ASSERT_NE(survivor, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(survivor->wait_exit(15000), 2);
}

TEST_F(Program, AnEventOfTheApplicationsNameStopsTheStart) {
  HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, app_title);
  ASSERT_NE(squatter, nullptr);
  program_process p;
  // An exit status carries eight bits: E_INVALIDARG is 0x80070057, so the program's failure shows
  // as 0x57, or 87.
  EXPECT_EQ(p.wait_exit(15000), static_cast<int>(E_INVALIDARG & 0xFF));
  EXPECT_EQ(FindWindowW(nullptr, app_title), nullptr);
  CloseHandle(squatter);
}

}  // namespace

namespace {

// Sends raw bytes to the running copy's window socket, as a hostile or broken peer would.
void send_raw(pid_t pid, const std::string& bytes) {
  const std::string path = test_environment::get().root + "/ceplat/win-" + std::to_string(pid) + ".sock";
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  // An empty string means connecting and closing without a message. MSG_NOSIGNAL turns a write to
  // a closed peer into an error instead of a SIGPIPE that would end the test process.
  if (!bytes.empty()) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  close(fd);
}

TEST_F(Program, MalformedAndOversizedSocketMessagesLeaveItRunning) {
  program_process first;
  HWND window = wait_for_window();
  ASSERT_NE(window, nullptr);
  // The 8 in the third entry is needed because the string constructor would otherwise stop at the
  // first zero byte.
  const std::string garbage[] = {std::string(), std::string(1, '\x01'), std::string("\xff\xff\xff\xff\x00\x00\x00\x00", 8),
                                 std::string(64, '\x7f'), std::string(200000, 'A')};
  for (const auto& bytes : garbage) send_raw(first.pid(), bytes);
  EXPECT_TRUE(first.running());
  EXPECT_EQ(FindWindowW(nullptr, app_title), window);
  PostMessageW(window, WM_COMMAND, id_done, 0);
  EXPECT_EQ(first.wait_exit(15000), 1);
}

}  // namespace
