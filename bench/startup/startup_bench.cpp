// Prints how long the program takes to start (to its dialog's WM_INITDIALOG and to the first idle of its
// loop), how long a second launch that hands over to a running copy takes, and the round trip of a
// WM_COPYDATA sent to the running copy. Last line: "startup_ms: A handover_ms: B copydata_us: C".
#include <windows.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The title wait_for_window searches for; it has to equal the running dialog's window title, or
// the search ends in nullptr.
constexpr const char16_t* app_title = u"Orvantis";

// Microseconds on the monotonic clock. main subtracts these from the times wait_for_event reads
// out of the log, so both have to count on the same clock.
long long now_us() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

// A null argument ends the execl list early, so the program then starts with no argument at all.
pid_t launch(const char* argument) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(ORVANTIS_PATH, ORVANTIS_PATH, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The time of the first event-log line of pid that holds the fragment, or -1 after the timeout.
long long wait_for_event(const std::string& log, pid_t pid, const std::string& fragment, int timeout_ms) {
  // The spaces on both sides stop pid 12 from matching a line of pid 123.
  const std::string who = " " + std::to_string(pid) + " ";
  for (int waited = 0; waited < timeout_ms; ++waited) {
    // Opened afresh on each round, so a log that does not exist yet just yields no lines and is
    // tried again 1 ms later.
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find(who) != std::string::npos && line.find(fragment) != std::string::npos) return std::atoll(line.c_str());
    usleep(1000);
  }
  return -1;
}

HWND wait_for_window() {
  for (int i = 0; i < 10000; ++i) {
    if (HWND h = FindWindowW(nullptr, app_title)) return h;
    usleep(1000);
  }
  return nullptr;
}

// Takes the upper middle value: index 7 of 15, index 2 of 4. With no values it gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Waiting for the exit matters as much as the close: a copy still running would turn the next
// launch into a handover.
void close_running_copy(pid_t pid) {
  PostMessageW(wait_for_window(), WM_CLOSE, 0, 0);
  wait_exit(pid);
}

}  // namespace

int main() {
  char templ[] = "/tmp/orvantis-bench-XXXXXX";
  const std::string root = mkdtemp(templ);
  const std::string log = root + "/events.log";
  // Set before the first launch, because the children inherit the environment through fork and
  // execl.
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  setenv("CEPLAT_REGISTRY_DIR", (root + "/registry").c_str(), 1);
  setenv("CEPLAT_EVENT_LOG", log.c_str(), 1);

  const int runs = 15;
  std::vector<double> to_init, to_idle;
  for (int i = 0; i < runs; ++i) {
    const long long start = now_us();
    const pid_t pid = launch(nullptr);
    const long long init = wait_for_event(log, pid, "dialog-init", 10000);
    const long long idle = wait_for_event(log, pid, "idle", 10000);
    // A run that timed out gave -1 and is left out; the printed run count then drops below 15.
    if (init > 0) to_init.push_back((init - start) / 1000.0);
    if (idle > 0) to_idle.push_back((idle - start) / 1000.0);
    close_running_copy(pid);
  }

  const pid_t first = launch(nullptr);
  // With the window already up, the second launches find it at once, without the 100 ms sleeps of
  // ActivatePreviousInstance.
  HWND window = wait_for_window();
  std::vector<double> handover;
  for (int i = 0; i < runs; ++i) {
    const long long start = now_us();
    const pid_t second = launch("bench");
    // Exit status 1 is the S_FALSE that WinMain returns after a handover; other endings are not
    // counted.
    if (wait_exit(second) == 1) handover.push_back((now_us() - start) / 1000.0);
  }
  const std::u16string text = u"bench";
  // The size covers the terminator, here (5 + 1) * 2 = 12 bytes, since the receiver takes the data
  // as a terminated string.
  COPYDATASTRUCT cds{0, static_cast<DWORD>((text.size() + 1) * 2), const_cast<char16_t*>(text.c_str())};
  const int round_trips = 2000;
  const long long start = now_us();
  for (int i = 0; i < round_trips; ++i) SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  const double copydata_us = static_cast<double>(now_us() - start) / round_trips;
  close_running_copy(first);

  printf("start to WM_INITDIALOG: median %.1f ms over %zu runs\n", median(to_init), to_init.size());
  printf("start to the first idle of the loop: median %.1f ms over %zu runs\n", median(to_idle), to_idle.size());
  printf("second launch handing over: median %.1f ms over %zu runs\n", median(handover), handover.size());
  printf("WM_COPYDATA round trip: %.1f us (mean of %d)\n", copydata_us, round_trips);
  printf("startup_ms: %.1f handover_ms: %.1f copydata_us: %.1f\n", median(to_idle), median(handover), copydata_us);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
