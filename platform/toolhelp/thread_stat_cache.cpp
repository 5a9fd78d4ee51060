#include "thread_stat_cache.h"

#include <ce_testing/process_table.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "proc_files.h"

namespace ce::toolhelp {
namespace {

// How far the descriptor limit is raised, at most, to make room for the cache.
constexpr rlim_t wanted_descriptors = 65536;

// Raises the soft limit of open descriptors towards the hard one and gives the cache half of it,
// so the process keeps plenty of descriptors for everything else.
size_t cache_capacity() {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const rlim_t target = limit.rlim_max < wanted_descriptors ? limit.rlim_max : wanted_descriptors;
  if (limit.rlim_cur < target) {
    rlimit raised = limit;
    raised.rlim_cur = target;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return static_cast<size_t>(limit.rlim_cur / 2);
}

std::string stat_path(const std::string& root, DWORD pid, DWORD tid) {
  return root + '/' + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat";
}

}  // namespace

thread_stat_cache& thread_stat_cache::instance() {
  static thread_stat_cache* cache = new thread_stat_cache;  // used until exit, by any thread
  return *cache;
}

thread_stat_cache::thread_stat_cache() : m_capacity(cache_capacity()) {}

void thread_stat_cache::remember_walk(const std::string& root, const std::vector<THREADENTRY32>& threads) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (root != m_root) {
    forget_all();
    m_root = root;
  }
  const uint64_t walk = ++m_walk;
  for (const THREADENTRY32& thread : threads) {
    entry& e = m_entries[thread.th32ThreadID];
    if (e.pid != thread.th32OwnerProcessID) {
      close_entry(&e);
      e.pid = thread.th32OwnerProcessID;
    }
    e.walk = walk;
  }
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.walk == walk) {
      ++it;
    } else {
      close_entry(&it->second);
      it = m_entries.erase(it);
    }
  }
}

thread_stat_cache::outcome thread_stat_cache::read(const std::string& root, DWORD tid, DWORD required_owner,
                                                   stat_text* text) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (root != m_root) return outcome::not_cached;
  const auto it = m_entries.find(tid);
  if (it == m_entries.end()) return outcome::not_cached;
  if (required_owner != 0 && it->second.pid != required_owner) return outcome::foreign;
  if (read_entry(root, tid, &it->second, text)) return outcome::read;
  const int error = errno;
  close_entry(&it->second);
  m_entries.erase(it);
  errno = error;
  return outcome::failed;
}

size_t thread_stat_cache::open_files() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_open;
}

// A file whose thread has ended gives ESRCH; it is opened once more, for a thread that may have taken
// over the id in the same process.
bool thread_stat_cache::read_entry(const std::string& root, DWORD tid, entry* e, stat_text* text) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (e->fd < 0 && m_open >= m_capacity) {
      text->length = read_small_file(stat_path(root, e->pid, tid), text->bytes, sizeof(text->bytes));
      return text->length >= 0;
    }
    if (e->fd < 0 && !open_entry(root, tid, e)) return false;
    text->length = read_at_start(e->fd, text->bytes, sizeof(text->bytes));
    if (text->length >= 0) return true;
    const int error = errno;
    close_entry(e);
    errno = error;
    if (error != ESRCH) return false;
  }
  return false;
}

bool thread_stat_cache::open_entry(const std::string& root, DWORD tid, entry* e) {
  e->fd = open(stat_path(root, e->pid, tid).c_str(), O_RDONLY | O_CLOEXEC);
  if (e->fd < 0) return false;
  ++m_open;
  return true;
}

void thread_stat_cache::close_entry(entry* e) {
  if (e->fd < 0) return;
  close(e->fd);
  e->fd = -1;
  --m_open;
}

void thread_stat_cache::forget_all() {
  for (auto& item : m_entries) close_entry(&item.second);
  m_entries.clear();
}

}  // namespace ce::toolhelp

size_t ce_testing::cached_thread_files() { return ce::toolhelp::thread_stat_cache::instance().open_files(); }
