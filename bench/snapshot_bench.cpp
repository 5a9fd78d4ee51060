// What one full thread snapshot with the times of every thread costs, against
// `ps -eLo pid,tid,utime,stime` reading the same threads, with a helper process holding 4000 threads.
// Then the peak memory of a process running the usage monitor at that load. The last line reads
// "snapshot_vs_ps: R threads: T peak_kib: M".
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

#include "thread_holder.h"

namespace {

constexpr int held_threads = 4000;
constexpr int repetitions = 9;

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

int main() {
  thread_holder holder(held_threads);
  if (holder.pid() < 0) {
    std::fprintf(stderr, "could not start %d threads\n", held_threads);
    return 1;
  }
  std::vector<double> ours, our_user, theirs;
  int threads = 0;
  for (int i = 0; i < repetitions; ++i) {
    const cpu_split start = own_cpu();
    threads = snapshot_with_times();
    const cpu_split end = own_cpu();
    ours.push_back(end.total() - start.total());
    our_user.push_back(end.user - start.user);
    const double ps = child_cpu_seconds({"ps", "-eLo", "pid,tid,utime,stime", nullptr});
    if (ps < 0) {
      std::fprintf(stderr, "ps failed\n");
      return 1;
    }
    theirs.push_back(ps);
  }
  const double our_median = median(ours);
  const double ps_median = median(theirs);
  std::printf("threads seen: %d (helper holds %d)\n", threads, held_threads);
  std::printf("snapshot with thread times: %.3f ms CPU, %.3f ms of it in user mode (median of %d; first %.3f ms)\n",
              our_median * 1e3, median(our_user) * 1e3, repetitions, ours.front() * 1e3);
  std::printf("ps -eLo pid,tid,utime,stime: %.3f ms CPU (median of %d)\n", ps_median * 1e3, repetitions);
  const long peak = monitor_peak_kib();
  std::printf("usage monitor, 100 passes at 10 ms: peak %ld KiB\n", peak);
  std::printf("snapshot_vs_ps: %.3f threads: %d peak_kib: %ld\n", our_median / ps_median, threads, peak);
  return 0;
}
