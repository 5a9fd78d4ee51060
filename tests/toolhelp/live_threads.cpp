#include "live_threads.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace toolhelp_testing {

// The events are manual-reset, so a release stays set and finish may run twice, once by the test
// and once by the destructor. They must exist before the thread starts, since run uses them at
// once.
parked_thread::parked_thread(std::function<void()> setup)
    : m_setup(std::move(setup)),
      m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_handle(CreateThread(nullptr, 0, &parked_thread::run, this, 0, &m_tid)) {
  WaitForSingleObject(m_ready, INFINITE);
}

// The thread has to end first, because it waits on the events closed here.
parked_thread::~parked_thread() {
  finish();
  CloseHandle(m_handle);
  CloseHandle(m_ready);
  CloseHandle(m_release);
}

void parked_thread::finish() {
  SetEvent(m_release);
  WaitForSingleObject(m_handle, INFINITE);
}

DWORD WINAPI parked_thread::run(LPVOID self) {
  parked_thread* thread = static_cast<parked_thread*>(self);
  if (thread->m_setup) thread->m_setup();
  SetEvent(thread->m_ready);
  WaitForSingleObject(thread->m_release, INFINITE);
  return 0;
}

void burn_cpu(double seconds) {
  timespec start;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  // Being volatile, it keeps the compiler from removing the loop.
  volatile unsigned long sink = 0;
  for (;;) {
    for (int i = 0; i < 100000; ++i) sink = sink + i;
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    if ((now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9 >= seconds) return;
  }
}

parked_child::parked_child(void (*setup)()) {
  int fds[2];
  if (pipe(fds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    // The child must drop its copy of the write end, or its read would never see the end of the
    // pipe when the parent closes m_hold.
    close(fds[1]);
    if (setup) setup();
    char byte;
    // Repeats only after an error such as an interrupted call; the end of the pipe gives 0 and
    // ends the loop.
    while (read(fds[0], &byte, 1) < 0) {
    }
    _exit(0);
  }
  close(fds[0]);
  m_hold = fds[1];
}

parked_child::~parked_child() { end(); }

void parked_child::end() {
  // Covers a failed pipe or fork as well as a second call, since m_pid is -1 after the first.
  if (m_pid <= 0) return;
  // Closing comes before waitpid, as the child exits only once the pipe is closed.
  close(m_hold);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

size_t open_descriptor_count() {
  size_t count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count - 1;  // the directory's own descriptor
}

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // generous: the machine may be busy with builds
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace toolhelp_testing
