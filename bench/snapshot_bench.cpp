// What one full thread snapshot with the times of every thread costs, with a helper process holding 4000
// threads (or as many as the first argument says):
// - a warm pass (the descriptors of the earlier passes kept) against `ps -eLo pid,tid,utime,stime`, and
//   against a floor measured in the same run: one pread of every thread's stat file through descriptors
//   opened beforehand; and the same pairs once more in a row, without the processes of ps and of the cold
//   snapshot started between them;
// - a cold snapshot, a whole new process that takes one snapshot with times, against ps, also a whole
//   new process.
// Then the peak memory of a process running the usage monitor at that load. The last line reads
// "snapshot_vs_ps: R warm_vs_floor: F cold_vs_ps: C threads: T peak_kib: M" (R: warm against ps).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <tlhelp32.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "snapshot_floor.h"
#include "thread_holder.h"

namespace {

constexpr int default_held_threads = 4000;
constexpr int repetitions = 9;
constexpr const char* cold_mode = "--cold";

double seconds_of(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

struct cpu_split {
  double user = 0;
  double system = 0;
  double total() const { return user + system; }
};

cpu_split own_cpu() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return {seconds_of(usage.ru_utime), seconds_of(usage.ru_stime)};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One walk as the usage monitor makes it: all access, every thread's times by its id.
int snapshot_with_times() {
  const DWORD saved = SetProcPermissions(0xFFFFFFFF);
  int threads = 0;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    THREADENTRY32 entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
      FILETIME creation, exit, kernel, user;
      HANDLE thread = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(entry.th32ThreadID));
      GetThreadTimes(thread, &creation, &exit, &kernel, &user);
      ++threads;
    }
    CloseToolhelp32Snapshot(snapshot);
  }
  SetProcPermissions(saved);
  return threads;
}

cpu_split warm_pass(int* threads) {
  const cpu_split start = own_cpu();
  *threads = snapshot_with_times();
  const cpu_split end = own_cpu();
  return {end.user - start.user, end.system - start.system};
}

// The processor time (user and system) of one run of a program, its output thrown away; -1 on failure.
double child_cpu_seconds(const std::vector<const char*>& argv, std::string* output = nullptr) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(output ? out[1] : null, 1);
    close(out[0]);
    close(out[1]);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(out[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof(buffer))) > 0;)
    if (output) output->append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  rusage usage;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

long monitor_peak_kib() {
#ifdef MONITOR_PEAK_PROGRAM
  std::string output;
  if (child_cpu_seconds({MONITOR_PEAK_PROGRAM, "100", "10", nullptr}, &output) < 0) return -1;
  const size_t at = output.find("peak_kib: ");
  return at == std::string::npos ? -1 : std::strtol(output.c_str() + at + 10, nullptr, 10);
#else
  return -1;  // the monitor library is not part of this build
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], cold_mode) == 0) return snapshot_with_times() > 0 ? 0 : 1;
  const int held_threads = argc > 1 ? std::atoi(argv[1]) : default_held_threads;
  thread_holder holder(held_threads);
  if (holder.pid() < 0) {
    std::fprintf(stderr, "could not start %d threads\n", held_threads);
    return 1;
  }
  std::string self(4096, '\0');
  const ssize_t self_length = readlink("/proc/self/exe", &self[0], self.size());
  if (self_length <= 0) return 1;
  self.resize(static_cast<size_t>(self_length));

  stat_floor floor_reader;
  std::vector<double> ours, our_user, theirs, cold, floors;
  int threads = snapshot_with_times();  // opens the descriptors that the warm passes keep
  for (int i = 0; i < repetitions; ++i) {
    floors.push_back(floor_reader.pass_seconds());
    const cpu_split pass = warm_pass(&threads);
    ours.push_back(pass.total());
    our_user.push_back(pass.user);
    const double ps = child_cpu_seconds({"ps", "-eLo", "pid,tid,utime,stime", nullptr});
    const double cold_snapshot = child_cpu_seconds({self.c_str(), cold_mode, nullptr});
    if (ps < 0 || cold_snapshot < 0) {
      std::fprintf(stderr, "%s failed\n", ps < 0 ? "ps" : "the cold snapshot");
      return 1;
    }
    theirs.push_back(ps);
    cold.push_back(cold_snapshot);
  }
  // The same pairs of passes in a row, none of this benchmark's processes started in between (as the
  // monitor's samples where nothing else starts): the walk may then skip what only a birth could change.
  std::vector<double> in_row, in_row_floors;
  for (int i = 0; i < repetitions; ++i) {
    in_row_floors.push_back(floor_reader.pass_seconds());
    in_row.push_back(warm_pass(&threads).total());
  }
  const double floor = median(floors);
  if (!floor_reader.ready() || floor <= 0) {
    std::fprintf(stderr, "the floor could not be measured\n");
    return 1;
  }
  const double our_median = median(ours);
  const double ps_median = median(theirs);
  const double cold_median = median(cold);
  std::printf("threads seen: %d (helper holds %d)\n", threads, held_threads);
  std::printf("warm snapshot with thread times: %.3f ms CPU, %.3f ms of it in user mode, %.2f us a thread "
              "(median of %d)\n",
              our_median * 1e3, median(our_user) * 1e3, our_median * 1e6 / threads, repetitions);
  std::printf("warm snapshots in a row, nothing of this benchmark started between: %.3f ms CPU, %.3f of the "
              "floor measured in turn with them (median of %d)\n",
              median(in_row) * 1e3, median(in_row) / median(in_row_floors), repetitions);
  std::printf("floor, one pread a thread through open descriptors: %.3f ms CPU (median of %d)\n", floor * 1e3,
              repetitions);
  std::printf("cold snapshot, a whole process: %.3f ms CPU (median of %d)\n", cold_median * 1e3, repetitions);
  std::printf("ps -eLo pid,tid,utime,stime: %.3f ms CPU (median of %d)\n", ps_median * 1e3, repetitions);
  const long peak = monitor_peak_kib();
  std::printf("usage monitor, 100 passes at 10 ms: peak %ld KiB\n", peak);
  std::printf("snapshot_vs_ps: %.3f warm_vs_floor: %.3f cold_vs_ps: %.3f threads: %d peak_kib: %ld\n",
              our_median / ps_median, our_median / floor, cold_median / ps_median, threads, peak);
  return 0;
}
