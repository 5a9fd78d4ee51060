#include "named_objects.h"

#include "handle_table.h"

#include <ce_internal/runtime_dir.h>
#include <ce_internal/utf.h>
#include <windows.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace ce::kernel {
namespace {

// A file name that stands for the object name and cannot leave the runtime directory.
std::string file_name_for(const std::u16string& name) {
  const std::string utf8 = ce::internal::utf16_to_utf8(name);
  std::string encoded = "obj-";
  for (unsigned char c : utf8) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (plain) {
      encoded.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  if (encoded.size() <= 200) return encoded;
  // Too long for a file name: two independent 64-bit hashes of the whole name stand for it.
  uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull;
  for (unsigned char c : utf8) {
    h1 = (h1 ^ c) * 1099511628211ull;
    h2 = (h2 ^ c) * 0x100000001B3ull + 0x2545F4914F6CDD1Dull;
  }
  char digest[40];
  snprintf(digest, sizeof digest, "%016llx%016llx", static_cast<unsigned long long>(h1), static_cast<unsigned long long>(h2));
  return "objh-" + std::string(digest);
}

bool is_name_file(const char* entry) { return std::strncmp(entry, "obj-", 4) == 0 || std::strncmp(entry, "objh-", 5) == 0; }

// Removes the name's file when nobody holds the name. Only under the namespace lock: nobody can then be
// between opening the file and locking it, so a free lock proves that the file is unused.
void remove_if_unused(int dir_fd, const char* entry, int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dir_fd, entry, 0);
}

void remove_unused_name_files(const std::string& dir) {
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    if (!is_name_file(e->d_name)) continue;
    const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    remove_if_unused(dirfd(d), e->d_name, fd);
    close(fd);
  }
  closedir(d);
}

// Serialises name claims between the threads of this process and, through a lock file, between processes.
// Re-entrant: releasing the last reference to a named object inside a claim releases its name too.
class namespace_lock {
 public:
  namespace_lock() : guard_(local_lock()) {
    fd_ = global_lock_fd();
    if (depth()++ == 0 && fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~namespace_lock() {
    if (--depth() == 0 && fd_ >= 0) flock(fd_, LOCK_UN);
  }
  bool usable() const { return fd_ >= 0; }

 private:
  static std::recursive_mutex& local_lock() {
    static std::recursive_mutex m;
    return m;
  }
  static int& depth() {
    static thread_local int d = 0;
    return d;
  }
  static int global_lock_fd() {
    static const int fd = [] {
      const std::string& dir = ce::internal::runtime_dir();
      if (dir.empty()) return -1;
      return open((dir + "/objects.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }();
    return fd;
  }
  std::lock_guard<std::recursive_mutex> guard_;
  int fd_;
};

// This process's hold on a name: a shared lock on the name's file for as long as the object lives.
struct name_claim {
  int fd = -1;
  std::string path;
  ~name_claim() {
    namespace_lock lock;
    remove_if_unused(AT_FDCWD, path.c_str(), fd);  // our own shared lock turns exclusive if nobody else holds it
    close(fd);
  }
};

enum class claim_result { created, exists, other_kind, failed };

claim_result claim_name(const std::u16string& name, object_kind kind, std::shared_ptr<name_claim>& claim) {
  // What processes that ended while they held names left behind goes first, so the directory holds only
  // names in use, however many were ever used.
  remove_unused_name_files(ce::internal::runtime_dir());
  const std::string path = ce::internal::runtime_dir() + "/" + file_name_for(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return claim_result::failed;
  const char tag = static_cast<char>(kind);
  claim_result result = claim_result::created;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // No process holds the name: whatever a dead process left there is ours now.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, &tag, 1, 0) != 1) result = claim_result::failed;
  } else {
    char held = 0;
    result = pread(fd, &held, 1, 0) == 1 && held == tag ? claim_result::exists : claim_result::other_kind;
  }
  if (result == claim_result::other_kind || result == claim_result::failed || flock(fd, LOCK_SH) != 0) {
    close(fd);
    return result == claim_result::other_kind ? result : claim_result::failed;
  }
  claim = std::make_shared<name_claim>();
  claim->fd = fd;
  claim->path = path;
  return result;
}

struct local_entry {
  object_kind kind;
  std::weak_ptr<kernel_object> object;
};

std::map<std::u16string, local_entry>& local_names() {
  static auto* names = new std::map<std::u16string, local_entry>;
  return *names;
}

HANDLE open_local(const local_entry& entry, object_kind kind, bool* found) {
  auto object = entry.object.lock();
  *found = object != nullptr;
  if (!object) return nullptr;
  if (entry.kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const HANDLE h = insert_handle(std::move(object));
  SetLastError(ERROR_ALREADY_EXISTS);
  return h;
}

}  // namespace

HANDLE create_or_open_named(const WCHAR* name, object_kind kind, const std::function<std::shared_ptr<kernel_object>()>& make) {
  if (!name || !*name) {
    const HANDLE h = insert_handle(make());
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  const std::u16string key(name);
  if (key.size() >= MAX_PATH) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  namespace_lock lock;
  auto& names = local_names();
  auto it = names.find(key);
  if (it != names.end()) {
    bool found = false;
    const HANDLE h = open_local(it->second, kind, &found);
    if (found) return h;
  }
  if (!lock.usable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::shared_ptr<name_claim> claim;
  const claim_result result = claim_name(key, kind, claim);
  if (result == claim_result::other_kind || result == claim_result::failed) {
    SetLastError(result == claim_result::other_kind ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::shared_ptr<kernel_object> made = make();
  kernel_object* raw = made.get();
  // The name stays claimed exactly as long as the object lives.
  std::shared_ptr<kernel_object> object(raw, [made, claim](kernel_object*) mutable {
    made.reset();
    claim.reset();
  });
  names[key] = local_entry{kind, object};
  const HANDLE h = insert_handle(std::move(object));
  SetLastError(result == claim_result::exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

}  // namespace ce::kernel
