#include "proc_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace ce::toolhelp {

// Accepts only the plain decimal form: "0", "007", "12a" and values beyond 32 bits are refused.
bool numbered_name(const char* name, uint32_t* id) {
  const char* end = name + std::strlen(name);
  if (name == end || *name == '0') return false;
  const auto result = std::from_chars(name, end, *id);
  return result.ec == std::errc() && result.ptr == end;
}

namespace {

class open_directory {
 public:
  explicit open_directory(const std::string& path) : m_dir(opendir(path.c_str())) {}
  ~open_directory() {
    if (m_dir) closedir(m_dir);
  }
  open_directory(const open_directory&) = delete;
  open_directory& operator=(const open_directory&) = delete;
  DIR* get() const { return m_dir; }

 private:
  DIR* m_dir;
};

}  // namespace

long read_small_file(const std::string& path, char* buffer, unsigned long capacity) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const long got = read_at_start(fd, buffer, capacity);
  // close may change errno, and the caller needs the value left by the read.
  const int saved = errno;
  close(fd);
  errno = saved;
  return got;
}

long read_at_start(int fd, char* buffer, unsigned long capacity) {
  for (;;) {
    // Reading at offset 0 leaves the descriptor's position alone, so one open descriptor can be
    // read from the start repeatedly.
    const ssize_t got = pread(fd, buffer, capacity, 0);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool list_numbered_entries(const std::string& dir, std::vector<uint32_t>* ids) {
  open_directory directory(dir);
  if (!directory.get()) return false;
  errno = 0;
  while (const dirent* entry = readdir(directory.get())) {
    uint32_t id = 0;
    if (numbered_name(entry->d_name, &id)) ids->push_back(id);
  }
  return true;
}

bool list_numbered_entries_at(int dir_fd, std::vector<uint32_t>* ids) {
  if (lseek(dir_fd, 0, SEEK_SET) != 0) return false;
  alignas(dirent64) char buffer[16384];
  for (;;) {
    const ssize_t got = getdents64(dir_fd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const dirent64* entry = reinterpret_cast<const dirent64*>(buffer + at);
      uint32_t id = 0;
      if (numbered_name(entry->d_name, &id)) ids->push_back(id);
      at += entry->d_reclen;
    }
  }
}

bool read_link(const std::string& path, std::string* target) {
  std::string buffer(256, '\0');
  // The kernel gives no path longer than this; the limit only keeps a broken link from looping.
  constexpr size_t longest = size_t(1) << 20;
  while (buffer.size() <= longest) {
    const ssize_t got = readlink(path.c_str(), &buffer[0], buffer.size());
    if (got < 0) return false;
    // readlink cuts a long target silently, so a completely filled buffer may be incomplete and is
    // retried at twice the size: a target of 300 bytes fills 256 and then fits in 512.
    if (static_cast<size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<size_t>(got));
      *target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
  errno = ENAMETOOLONG;
  return false;
}

uint32_t error_of_errno(int error, uint32_t otherwise) {
  switch (error) {
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return otherwise;
  }
}

bool path_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace ce::toolhelp
