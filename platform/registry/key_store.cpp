#include "key_store.h"

#include <ce_internal/user_dirs.h>
#include <ce_internal/utf.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace ce::registry {
namespace {

constexpr char keys_file[] = "keys";
constexpr char lock_file[] = "keys.lock";
constexpr char16_t root_tokens[][22] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

// Keys by their case-insensitive identity; the value keeps the name's case as created.
using key_map = std::map<std::u16string, key_path>;

LONG error_from_errno(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    default:
      return ERROR_PATH_NOT_FOUND;
  }
}

// Only a real directory of this user that nobody else may change holds the store: anyone who could add
// files there could plant links that the store's writes would follow.
bool trustworthy_directory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

// One key per line: the root's name, then each name after a backslash. A name's backslashes cannot
// occur; '%' and control characters are written as %XX so that every name stays on its line.
std::string encode_line(const key_path& path) {
  std::u16string text = root_tokens[static_cast<int>(path.root)];
  for (const auto& name : path.names) text += u'\\' + name;
  std::string out;
  for (const char c : ce::internal::utf16_to_utf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '%') {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decode_line(std::string_view line, key_path* out) {
  std::string raw;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      raw += line[i];
      continue;
    }
    if (i + 2 >= line.size() || hex_value(line[i + 1]) < 0 || hex_value(line[i + 2]) < 0) return false;
    raw += static_cast<char>(hex_value(line[i + 1]) * 16 + hex_value(line[i + 2]));
    i += 2;
  }
  const std::u16string text = ce::internal::utf8_to_utf16(raw);
  const size_t first = text.find(u'\\');
  const std::u16string root = text.substr(0, first);
  for (int r = 0; r < 4; ++r) {
    if (root != root_tokens[r]) continue;
    out->root = static_cast<root_key>(r);
    LONG ignored = 0;
    return first != std::u16string::npos && parse_subkey(text.c_str() + first + 1, &out->names, &ignored) &&
           !out->names.empty();
  }
  return false;
}

key_map parse_store(const std::string& content) {
  key_map keys;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    key_path path;
    // A line that does not read as a key (say, from a damaged file) is skipped rather than trusted.
    if (decode_line(std::string_view(content).substr(start, end - start), &path)) keys[path_identity(path)] = path;
    start = end + 1;
  }
  return keys;
}

bool read_all(int fd, std::string* out) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    out->append(buf, static_cast<size_t>(n));
  }
}

bool write_all(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// "keys.<digits>.new": the temporary file of a save.
bool is_save_in_progress_name(const char* name) {
  constexpr size_t pre = sizeof "keys." - 1, suf = sizeof ".new" - 1;
  const size_t len = std::strlen(name);
  if (len <= pre + suf || std::strncmp(name, "keys.", pre) != 0 || std::strcmp(name + len - suf, ".new") != 0) return false;
  return std::all_of(name + pre, name + len - suf, [](char c) { return c >= '0' && c <= '9'; });
}

// A save writes its temporary file only while it holds the exclusive lock, so under that lock any such
// file is what a writer that died mid-save left behind.
void remove_abandoned_saves(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    if (is_save_in_progress_name(e->d_name)) unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

class locked_store {
 public:
  // Takes the lock (exclusive for changes) and reads the keys; error() is ERROR_SUCCESS when that worked.
  explicit locked_store(bool exclusive) : dir_(store_directory()) {
    if (!ce::internal::make_directories(dir_)) {
      error_ = error_from_errno(errno);
      return;
    }
    if (!trustworthy_directory(dir_)) {
      error_ = ERROR_ACCESS_DENIED;
      return;
    }
    lock_fd_ = open((dir_ + "/" + lock_file).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_fd_ < 0 || flock(lock_fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      error_ = error_from_errno(errno);
      return;
    }
    const int fd = open((dir_ + "/" + keys_file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) {
      error_ = error_from_errno(errno);
      return;
    }
    std::string content;
    const bool read_ok = fd < 0 || read_all(fd, &content);
    const int read_errno = errno;
    if (fd >= 0) close(fd);
    if (!read_ok) {
      error_ = error_from_errno(read_errno);
      return;
    }
    keys_ = parse_store(content);
  }
  ~locked_store() {
    if (lock_fd_ >= 0) close(lock_fd_);  // releases the lock
  }
  locked_store(const locked_store&) = delete;
  locked_store& operator=(const locked_store&) = delete;

  LONG error() const { return error_; }
  key_map& keys() { return keys_; }

  bool contains(const key_path& path) const { return path.names.empty() || keys_.count(path_identity(path)) != 0; }

  // Writes the keys to a new file and renames it over the old one.
  LONG save() {
    std::string content;
    for (const auto& [id, path] : keys_) content += encode_line(path) + "\n";
    const std::string target = dir_ + "/" + keys_file;
    const std::string temp = target + "." + std::to_string(getpid()) + ".new";
    // Whatever crashed saves left there goes first (this process's id included); the new file is then
    // made afresh, never written through an existing name.
    remove_abandoned_saves(dir_);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return error_from_errno(errno);
    const bool written = write_all(fd, content) && fsync(fd) == 0;
    const int write_errno = errno;
    close(fd);
    if (!written || rename(temp.c_str(), target.c_str()) != 0) {
      const LONG e = error_from_errno(written ? errno : write_errno);
      unlink(temp.c_str());
      return e;
    }
    return ERROR_SUCCESS;
  }

 private:
  std::string dir_;
  int lock_fd_ = -1;
  LONG error_ = ERROR_SUCCESS;
  key_map keys_;
};

}  // namespace

std::string store_directory() {
  if (const char* dir = getenv("CEPLAT_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* config = getenv("XDG_CONFIG_HOME"); config && *config == '/') return std::string(config) + "/ceplat";
  return ce::internal::home_directory() + "/.config/ceplat";
}

LONG key_exists(const key_path& must_exist, const key_path& path, bool* exists) {
  *exists = true;
  if (path.names.empty()) return ERROR_SUCCESS;
  locked_store store(false);
  if (store.error() != ERROR_SUCCESS) return store.error();
  if (!store.contains(must_exist)) return ERROR_KEY_DELETED;
  *exists = store.contains(path);
  return ERROR_SUCCESS;
}

LONG create_key(const key_path& must_exist, const key_path& path, bool* created) {
  locked_store store(true);
  if (store.error() != ERROR_SUCCESS) return store.error();
  if (!store.contains(must_exist)) return ERROR_KEY_DELETED;
  *created = !store.contains(path);
  if (!*created) return ERROR_SUCCESS;
  key_path step{path.root, {}};
  for (const auto& name : path.names) {
    step.names.push_back(name);
    // An existing key keeps the case it was made with, also as a part of the new keys below it.
    step = store.keys().emplace(path_identity(step), step).first->second;
  }
  return store.save();
}

LONG delete_key_tree(const key_path& path) {
  locked_store store(true);
  if (store.error() != ERROR_SUCCESS) return store.error();
  if (!store.contains(path)) return ERROR_FILE_NOT_FOUND;
  for (auto it = store.keys().begin(); it != store.keys().end();) {
    it = is_within(it->second, path) ? store.keys().erase(it) : std::next(it);
  }
  return store.save();
}

}  // namespace ce::registry
