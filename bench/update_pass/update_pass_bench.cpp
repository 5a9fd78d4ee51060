// Prints how long one update pass of the main dialog takes when its list already holds the previous
// pass's rows and a tenth of the names are new (as many rows inserted as deleted), at 500 and 5000
// names. The passes go through the dialog's own message, as the monitor's copies do. Last line:
// "update_pass_us: A rows: 500 update_pass_5000_us: B".
#include "OrvantisDialog.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

long long now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::u16string name_of(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "process%07d.exe", number);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Pass p holds the names p*shift to p*shift + size - 1: each pass drops the oldest tenth and adds a new one.
std::unique_ptr<usage_map> sample_of_pass(int pass, int size) {
  const int shift = size / 10;
  auto sample = std::make_unique<usage_map>();
  for (int i = 0; i < size; ++i) {
    const int number = pass * shift + i;
    (*sample)[name_of(number)] = {static_cast<DWORD>(number % 7), static_cast<DWORD>(number % 13)};
  }
  return sample;
}

struct figures {
  double median_us;
  double mean_us;
  int rows;
};

// Fills the list with pass 0, then times the passes after it one by one. The copies are made before
// the clock runs: making them is the worker's share, freeing them the handler's.
figures time_passes(HWND dialog, HWND list, int size, int passes) {
  std::vector<std::unique_ptr<usage_map>> samples;
  for (int pass = 0; pass <= passes; ++pass) samples.push_back(sample_of_pass(pass, size));
  ::SendMessageW(dialog, UWM_USAGE_UPDATE, reinterpret_cast<WPARAM>(samples[0].release()), 0);
  std::vector<double> times_us;
  for (int pass = 1; pass <= passes; ++pass) {
    const long long start = now_ns();
    ::SendMessageW(dialog, UWM_USAGE_UPDATE, reinterpret_cast<WPARAM>(samples[pass].release()), 42);
    times_us.push_back(static_cast<double>(now_ns() - start) / 1000.0);
  }
  double sum = 0;
  for (double t : times_us) sum += t;
  std::sort(times_us.begin(), times_us.end());
  return {times_us[times_us.size() / 2], sum / static_cast<double>(times_us.size()),
          static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))};
}

figures run_dialog(int size, int passes) {
  CMessageLoop loop;
  _Module.AddMessageLoop(&loop);
  figures result = {0, 0, 0};
  {
    COrvantisDialog dialog;
    if (dialog.Create(NULL) != NULL) {
      // Only the benchmark's samples reach the list.
      dialog.m_monitor.stop(INFINITE);
      result = time_passes(dialog.m_hWnd, dialog.m_list, size, passes);
      dialog.DestroyWindow();
    }
  }
  MSG msg;
  while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  _Module.RemoveMessageLoop();
  return result;
}

}  // namespace

int main() {
  AtlInitCommonControls(ICC_DATE_CLASSES);
  ::SHInitExtraControls();
  if (FAILED(_Module.Init(NULL, ::GetModuleHandleW(NULL)))) return 1;
  const figures small = run_dialog(500, 400);
  const figures large = run_dialog(5000, 20);
  std::printf("500 names:  median %.1f us, mean %.1f us per pass, %d rows after the last\n", small.median_us,
              small.mean_us, small.rows);
  std::printf("5000 names: median %.1f us, mean %.1f us per pass, %d rows after the last\n", large.median_us,
              large.mean_us, large.rows);
  std::printf("update_pass_us: %.1f rows: %d update_pass_5000_us: %.1f\n", small.median_us, small.rows,
              large.median_us);
  _Module.Term();
  return small.rows == 500 && large.rows == 5000 ? 0 : 1;
}
