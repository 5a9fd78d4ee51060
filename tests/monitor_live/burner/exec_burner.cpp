// Burns processor time on a second thread, then has that thread exec this program again, which then idles:
//   exec_burner <burn ms> <report fd> <go fd>
// After the burn it writes one byte to the report descriptor and waits for a byte on the go descriptor
// before the exec; the report descriptor closes with the exec. Idles at most two minutes after it.
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

struct burn_order {
  long burn_ms;
  int report_fd;
  int go_fd;
};

double own_thread_seconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

void* burn_then_exec(void* order_pointer) {
  const burn_order& order = *static_cast<burn_order*>(order_pointer);
  volatile unsigned long long sink = 1;
  while (own_thread_seconds() < order.burn_ms / 1000.0)
    for (int i = 0; i < 100000; ++i) sink = sink * 6364136223846793005ull + 1442695040888963407ull;
  const char done = 1;
  if (write(order.report_fd, &done, 1) != 1) _exit(1);
  char go;
  if (read(order.go_fd, &go, 1) != 1) _exit(1);
  execl("/proc/self/exe", "exec_burner", "--idle", static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
    sleep(120);
    return 0;
  }
  if (argc != 4) return 2;
  burn_order order = {std::atol(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
  // The exec is what closes the report descriptor: that tells the parent it has happened.
  fcntl(order.report_fd, F_SETFD, FD_CLOEXEC);
  fcntl(order.go_fd, F_SETFD, FD_CLOEXEC);
  pthread_t burner;
  if (pthread_create(&burner, nullptr, burn_then_exec, &order) != 0) return 1;
  pthread_join(burner, nullptr);  // never returns: the exec replaces the process
  return 1;
}
