#include "thread_holder.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t small_stack = 64 * 1024;

void* sleep_until_released(void* release_fd) {
  char byte;
  while (read(*static_cast<int*>(release_fd), &byte, 1) < 0) {
  }
  return nullptr;
}

// Many thousand threads may need more than the soft limits allow.
void raise_soft_limit(int resource) {
  rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(resource, &limit);
}

[[noreturn]] void hold_threads(int count, int release_fd, int ready_fd) {
  raise_soft_limit(RLIMIT_NPROC);
  raise_soft_limit(RLIMIT_SIGPENDING);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, small_stack);
  int started = 0;
  for (; started < count; ++started) {
    pthread_t thread;
    if (pthread_create(&thread, &attr, sleep_until_released, &release_fd) != 0) break;
    pthread_detach(thread);
  }
  const char done = started == count ? 1 : 0;
  (void)!write(ready_fd, &done, 1);
  sleep_until_released(&release_fd);
  _exit(0);
}

}  // namespace

thread_holder::thread_holder(int threads) {
  int release[2], ready[2];
  if (pipe(release) != 0) return;
  if (pipe(ready) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    // If the child kept this write end, its reads would never see end of file and the destructor's
    // waitpid would hang.
    close(release[1]);
    close(ready[0]);
    hold_threads(threads, release[0], ready[1]);
  }
  close(release[0]);
  close(ready[1]);
  m_release = release[1];
  char done = 0;
  if (read(ready[0], &done, 1) != 1 || !done) m_pid = -1;
  close(ready[0]);
}

thread_holder::~thread_holder() {
  close(m_release);  // every thread's read ends, and the child exits
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}
