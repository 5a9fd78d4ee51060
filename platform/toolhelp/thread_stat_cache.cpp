#include "thread_stat_cache.h"

#include <ce_testing/process_table.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "descriptor_budget.h"
#include "filetime.h"
#include "proc_files.h"
#include "proc_root.h"
#include "snapshot_lists.h"

namespace ce::toolhelp {
namespace {

// "<tid>/stat", relative to the task directory, without an allocation.
struct relative_stat_path {
  explicit relative_stat_path(DWORD tid) {
    char* end = std::to_chars(text, text + 10, tid).ptr;
    const char suffix[] = "/stat";
    std::copy(suffix, suffix + sizeof(suffix), end);
  }
  char text[16];
};

std::string full_stat_path(const std::string& root, DWORD pid, DWORD tid) {
  return root + '/' + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat";
}

// Keeps errno across the closing of a descriptor.
void close_keeping_errno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace

thread_stat_cache& thread_stat_cache::instance() {
  static thread_stat_cache* cache = new thread_stat_cache;  // used until exit, by any thread
  return *cache;
}

bool thread_stat_cache::walk(const std::string& root, std::vector<THREADENTRY32>* records) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Read before anything is listed, so that a birth during this walk shows at the next one.
  const newest_pid newest = read_newest_pid(root);
  const bool nothing_born = root == m_root && m_births_move_newest_pid && nothing_born_between(m_newest, newest);
  if (!nothing_born && !list_processes(root)) return false;
  m_newest = newest;
  m_budget = cache_descriptor_budget();
  m_boot = boot_filetime();
  ++m_walk;
  records->reserve(records->size() + m_threads.size());  // about as many as the walk before
  bool some_ended = false;
  for (uint32_t pid : m_order) some_ended |= !list_process(pid, &m_processes[pid], nothing_born, records);
  drop_unlisted_processes();
  if (some_ended) forget_ended_processes();
  keep_within_budget();
  return true;
}

bool thread_stat_cache::list_processes(const std::string& root) {
  std::vector<uint32_t> pids;
  if (!list_numbered_entries(root, &pids)) return false;
  if (root != m_root) take_root(root);
  m_order.swap(pids);
  return true;
}

void thread_stat_cache::take_root(const std::string& root) {
  forget_all();
  m_root = root;
  m_process_file_system = is_process_file_system(root);
  m_births_move_newest_pid = m_process_file_system && lists_own_pid_namespace(root);
}

// False when the process was found ended in a walk that did not list the root: it is then forgotten, as
// a walk that lists the root would no longer find it.
bool thread_stat_cache::list_process(DWORD pid, process_slot* process, bool nothing_born,
                                     std::vector<THREADENTRY32>* records) {
  if (!listing_holds(*process, nothing_born) && !relist(pid, process) && nothing_born) return false;
  process->walk = m_walk;
  for (uint32_t tid : process->tids) records->push_back(thread_record(tid, pid));
  return true;
}

bool thread_stat_cache::listing_holds(const process_slot& process, bool nothing_born) const {
  if (process.task_fd < 0 || process.stale) return false;
  if (m_process_file_system && nothing_born) return still_counts(process.task_fd, process.tids.size());
  if (m_process_file_system) return still_ends_with(process.task_fd, process.tids.size(), process.last_listed);
  directory_stamp now;
  return stamp_directory(process.task_fd, &now) && same_listing(process.stamp, now);
}

// The stamp is taken before the directory is read, so that a thread born during the read makes the next
// walk read it again rather than go unnoticed. False when the process has ended.
bool thread_stat_cache::relist(DWORD pid, process_slot* process) {
  const bool had_directory = process->task_fd >= 0;
  close_task(process);
  const int fd = open_task_directory(m_root, pid);
  const bool ended = fd < 0 && errno == ENOENT;
  directory_stamp stamp;
  std::vector<uint32_t> tids;
  if (fd < 0 || !stamp_directory(fd, &stamp) || !list_numbered_entries_at(fd, &tids)) tids.clear();
  process->last_listed = tids.empty() ? 0 : tids.back();
  std::sort(tids.begin(), tids.end());
  const bool same_process = had_directory && fd >= 0 && same_directory(process->stamp, stamp);
  drop_threads(pid, process->tids, same_process ? &tids : nullptr);
  for (uint32_t tid : tids) {
    thread_slot& thread = m_threads[tid];
    if (thread.pid == pid) continue;
    close_thread(&thread);
    thread.pid = pid;
  }
  if (fd >= 0 && m_task_fds + m_thread_fds < m_budget) {
    process->task_fd = fd;
    ++m_task_fds;
  } else if (fd >= 0) {
    close(fd);
  }
  process->stamp = stamp;
  process->stale = false;
  process->tids.swap(tids);
  return !ended;
}

// Forgets the threads of pid that kept (ascending) does not hold; all of them when kept is null.
void thread_stat_cache::drop_threads(DWORD pid, const std::vector<uint32_t>& tids, const std::vector<uint32_t>* kept) {
  for (uint32_t tid : tids) {
    if (kept && std::binary_search(kept->begin(), kept->end(), tid)) continue;
    const auto it = m_threads.find(tid);
    if (it == m_threads.end() || it->second.pid != pid) continue;
    close_thread(&it->second);
    m_threads.erase(it);
  }
}

void thread_stat_cache::drop_unlisted_processes() {
  for (auto it = m_processes.begin(); it != m_processes.end();) {
    if (it->second.walk == m_walk) {
      ++it;
      continue;
    }
    drop_threads(it->first, it->second.tids, nullptr);
    close_task(&it->second);
    it = m_processes.erase(it);
  }
}

void thread_stat_cache::forget_ended_processes() {
  m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                               [this](uint32_t pid) { return m_processes.find(pid) == m_processes.end(); }),
                m_order.end());
}

// A limit lowered since the files were opened: stat files go first, then task directories.
void thread_stat_cache::keep_within_budget() {
  for (auto it = m_threads.begin(); it != m_threads.end() && m_task_fds + m_thread_fds > m_budget; ++it)
    close_thread(&it->second);
  for (auto it = m_processes.begin(); it != m_processes.end() && m_task_fds > m_budget; ++it)
    close_task(&it->second);
}

thread_stat_cache::outcome thread_stat_cache::read(DWORD tid, DWORD required_owner, stat_text* text, uint64_t* boot) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_root.empty() || !is_proc_root(m_root)) return outcome::not_cached;
  const auto found = m_threads.find(tid);
  if (found == m_threads.end()) return outcome::not_cached;
  thread_slot& thread = found->second;
  if (required_owner != 0 && thread.pid != required_owner) return outcome::foreign;
  const auto process = m_processes.find(thread.pid);
  if (process == m_processes.end()) return outcome::not_cached;
  *boot = m_boot;
  if (read_thread(tid, &thread, process->second, text)) return outcome::read;
  // The thread has ended (or its process has): the next walk reads the task directory again.
  if (errno == ESRCH || errno == ENOENT) process->second.stale = true;
  return outcome::failed;
}

size_t thread_stat_cache::open_files() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_task_fds + m_thread_fds;
}

// A file whose thread has ended gives ESRCH; it is opened once more, for a thread that may have taken
// over the id in the same process. Beyond the budget (which leaves one descriptor for each process's task
// directory) a file is opened for the one read and closed again.
bool thread_stat_cache::read_thread(DWORD tid, thread_slot* thread, const process_slot& process, stat_text* text) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (thread->fd < 0) {
      const int fd = open_stat(tid, thread->pid, process);
      if (fd < 0) return false;
      if (m_thread_fds + m_processes.size() >= m_budget) {
        text->length = read_at_start(fd, text->bytes, sizeof(text->bytes));
        close_keeping_errno(fd);
        return text->length >= 0;
      }
      thread->fd = fd;
      ++m_thread_fds;
    }
    text->length = read_at_start(thread->fd, text->bytes, sizeof(text->bytes));
    if (text->length >= 0) return true;
    const int error = errno;
    close_thread(thread);
    errno = error;
    if (error != ESRCH) return false;
  }
  return false;
}

int thread_stat_cache::open_stat(DWORD tid, DWORD pid, const process_slot& process) const {
  if (process.task_fd >= 0) return openat(process.task_fd, relative_stat_path(tid).text, O_RDONLY | O_CLOEXEC);
  return open(full_stat_path(m_root, pid, tid).c_str(), O_RDONLY | O_CLOEXEC);
}

void thread_stat_cache::close_thread(thread_slot* thread) {
  if (thread->fd < 0) return;
  close(thread->fd);
  thread->fd = -1;
  --m_thread_fds;
}

void thread_stat_cache::close_task(process_slot* process) {
  if (process->task_fd < 0) return;
  close(process->task_fd);
  process->task_fd = -1;
  --m_task_fds;
}

void thread_stat_cache::forget_all() {
  for (auto& item : m_threads) close_thread(&item.second);
  for (auto& item : m_processes) close_task(&item.second);
  m_threads.clear();
  m_processes.clear();
  m_order.clear();
  m_newest = newest_pid();
}

}  // namespace ce::toolhelp

size_t ce_testing::cached_thread_files() { return ce::toolhelp::thread_stat_cache::instance().open_files(); }
