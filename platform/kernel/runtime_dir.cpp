/*
 * Picks a per-user directory, creates it if needed and checks it before handing out its path. An
 * empty string means that no usable directory was found. The choice is made once per process, so
 * later changes to the environment are ignored.
 */
#include <ce_internal/runtime_dir.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ce::internal {
namespace {

bool is_directory(const char* path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string choose_path() {
  const char* xdg = getenv("XDG_RUNTIME_DIR");
  if (is_directory(xdg)) return std::string(xdg) + "/ceplat";
  const char* tmp = getenv("TMPDIR");
  const std::string base = is_directory(tmp) ? tmp : "/tmp";
  return base + "/ceplat-" + std::to_string(geteuid());
}

// Only a real directory of ours that nobody else may enter is trusted.
bool trustworthy(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself, where stat would report the link's target.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  // Any group or other permission bit rejects the directory: 0750 & 077 leaves 050.
  if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

}  // namespace

std::string prepare_runtime_dir(const std::string& path) {
  // An existing entry is no error here, since an earlier run may have made it; the check below
  // decides.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return trustworthy(path) ? path : std::string();
}

const std::string& runtime_dir() {
  static const std::string path = prepare_runtime_dir(choose_path());
  return path;
}

}  // namespace ce::internal
