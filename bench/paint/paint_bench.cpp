// Prints how long the main dialog takes to paint, headless: everything at once (as when it is shown) and
// one row of its list, with a full page of rows in the list; then the peak memory (VmHWM) of the program
// run for a minute of sampling passes (the first argument, in seconds), drawing on the display that the
// environment chooses (X11 when DISPLAY is set, else the headless one, which draws the same frame).
// Last line: "full_paint_us: A update_paint_us: B peak_kib: C".
#include "OrvantisDialog.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

long long now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Paints everything that waits to be painted, and shows it, as the message loop does when it is idle.
void paint_all() {
  MSG msg;
  while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

std::unique_ptr<usage_map> page_of_rows(int rows) {
  auto sample = std::make_unique<usage_map>();
  for (int i = 0; i < rows; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "process%02d.exe", i);
    (*sample)[std::u16string(name, name + std::strlen(name))] = {static_cast<DWORD>(i % 7), static_cast<DWORD>(i % 3)};
  }
  return sample;
}

template <typename Fn>
double median_us(int runs, Fn&& invalidate) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const long long start = now_ns();
    invalidate();
    paint_all();
    times.push_back(static_cast<double>(now_ns() - start) / 1000.0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct paint_figures {
  double full_us = -1;
  double update_us = -1;
};

paint_figures time_paints() {
  CMessageLoop loop;
  _Module.AddMessageLoop(&loop);
  paint_figures figures;
  {
    COrvantisDialog dialog;
    if (dialog.Create(NULL) != NULL) {
      dialog.m_monitor.stop(INFINITE);
      ::SendMessageW(dialog.m_hWnd, UWM_USAGE_UPDATE, reinterpret_cast<WPARAM>(page_of_rows(40).release()), 0);
      paint_all();
      figures.full_us = median_us(200, [] { ::InvalidateRect(NULL, NULL, TRUE); });
      HWND list = dialog.m_list;
      RECT client{};
      ::GetClientRect(list, &client);
      const RECT row{0, client.bottom / 2, client.right, client.bottom / 2 + 16};
      figures.update_us = median_us(400, [&] { ::InvalidateRect(list, &row, TRUE); });
      dialog.DestroyWindow();
    }
  }
  paint_all();
  _Module.RemoveMessageLoop();
  return figures;
}

long vm_hwm_kib(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

// The program, in a runtime directory of its own, after the given time of sampling passes (3000 ms each).
long program_peak_kib(int seconds) {
  char folder[] = "/tmp/bench-paint-XXXXXX";
  if (!mkdtemp(folder)) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("CEPLAT_REGISTRY_DIR", folder, 1);
    unsetenv("CEPLAT_DISPLAY");
    execl(ORVANTIS_PATH, ORVANTIS_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  timespec pause{seconds, 500000000};
  nanosleep(&pause, nullptr);
  const long kib = vm_hwm_kib(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  const std::string cleanup = std::string("rm -rf ") + folder;
  if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder);
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const bool x11 = std::getenv("DISPLAY") != nullptr;
  setenv("CEPLAT_DISPLAY", "headless", 1);
  AtlInitCommonControls(ICC_DATE_CLASSES);
  ::SHInitExtraControls();
  if (FAILED(_Module.Init(NULL, ::GetModuleHandleW(NULL)))) return 1;
  const paint_figures paints = time_paints();
  _Module.Term();
  const long peak = program_peak_kib(seconds);
  std::printf("full repaint of the dialog: median %.1f us; one row of the list: median %.1f us\n", paints.full_us,
              paints.update_us);
  std::printf("program after %d s of sampling passes on the %s display: VmHWM %ld KiB\n", seconds,
              x11 ? "X11" : "headless", peak);
  std::printf("full_paint_us: %.1f update_paint_us: %.1f peak_kib: %ld\n", paints.full_us, paints.update_us, peak);
  return paints.full_us >= 0 ? 0 : 1;
}
