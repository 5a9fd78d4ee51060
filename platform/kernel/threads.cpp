#include "fault_injection.h"
#include "handle_table.h"
#include "thread_object.h"

#include <windows.h>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <condition_variable>

namespace ce::kernel {
namespace {

// What the creator hands to the new thread; the creator waits until the new thread has read its id.
struct thread_start {
  std::shared_ptr<thread_object> object;
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
  std::mutex lock;
  std::condition_variable started;
  bool tid_known = false;
};

void* thread_main(void* arg) {
  auto* start = static_cast<thread_start*>(arg);
  // The creator's thread_start and the handle may both be gone before the routine ends.
  std::shared_ptr<thread_object> self = start->object;  // keeps the object alive for as long as the thread runs
  LPTHREAD_START_ROUTINE routine = start->routine;
  LPVOID parameter = start->parameter;
  {
    std::lock_guard<std::mutex> guard(start->lock);
    self->set_tid(GetCurrentThreadId());
    start->tid_known = true;
    // Notified while the lock is held, so the creator cannot return and destroy start before this
    // thread has finished with the condition variable.
    start->started.notify_one();
  }  // start belongs to the creator from here on and may be gone
  const DWORD exit_code = routine(parameter);
  // Guard is destroyed before self, so if this is the last reference the object dies outside
  // kernel_lock().
  std::lock_guard<std::mutex> guard(kernel_lock());
  self->end(exit_code);
  return nullptr;
}

bool start_thread(thread_start& start, SIZE_T stack_size) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  const SIZE_T minimum = static_cast<SIZE_T>(PTHREAD_STACK_MIN);
  // Zero keeps the default size. A value below the minimum is raised, because
  // pthread_attr_setstacksize would refuse it and leave the default in place.
  if (stack_size > 0) pthread_attr_setstacksize(&attr, stack_size < minimum ? minimum : stack_size);
  pthread_t id;
  const int rc = pthread_create(&id, &attr, thread_main, &start);
  pthread_attr_destroy(&attr);
  return rc == 0;
}

}  // namespace
}  // namespace ce::kernel

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                           LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  using namespace ce::kernel;
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (dwCreationFlags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (take_create_thread_failure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  thread_start start;
  start.object = std::make_shared<thread_object>();
  start.routine = lpStartAddress;
  start.parameter = lpParameter;
  // The table entry exists before the thread does, so a failed start has to close it again.
  const HANDLE handle = insert_handle(start.object);
  if (!start_thread(start, dwStackSize)) {
    close_handle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_lock<std::mutex> guard(start.lock);
  // The predicate covers a thread that stored its id before this wait began, as well as spurious
  // wake-ups.
  start.started.wait(guard, [&] { return start.tid_known; });
  if (lpThreadId) *lpThreadId = start.object->tid();
  return handle;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  using namespace ce::kernel;
  auto object = lookup_handle(hThread);
  // A null lpExitCode is also reported as ERROR_INVALID_HANDLE. A thread still running is no error
  // and yields STILL_ACTIVE.
  if (!object || !object->is_thread() || !lpExitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(kernel_lock());
  *lpExitCode = static_cast<thread_object&>(*object).exit_code();
  return TRUE;
}

namespace {

// Asked of the system once per thread and once per process (every message asks several times). A fork's
// child has ids of its own: it forgets the forking thread's, and asks again.
thread_local DWORD cached_thread_id = 0;
std::atomic<DWORD> cached_process_id{0};

void forget_ids_in_child() {
  cached_thread_id = 0;
  cached_process_id.store(0, std::memory_order_relaxed);
}

const int ids_forgotten_at_fork = pthread_atfork(nullptr, nullptr, forget_ids_in_child);

}  // namespace

DWORD WINAPI GetCurrentThreadId() {
  if (cached_thread_id == 0) cached_thread_id = static_cast<DWORD>(syscall(SYS_gettid));
  return cached_thread_id;
}

DWORD WINAPI GetCurrentProcessId() {
  DWORD pid = cached_process_id.load(std::memory_order_relaxed);
  if (pid == 0) {
    pid = static_cast<DWORD>(getpid());
    cached_process_id.store(pid, std::memory_order_relaxed);
  }
  return pid;
}
