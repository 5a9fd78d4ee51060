#include <ce_internal/runtime_dir.h>

#include <ce_internal/user_dirs.h>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ce::internal {
namespace {

// The longest name that the platform puts in the directory: a window socket while it is being bound.
constexpr size_t longest_entry = sizeof "/win-4294967295.sock.new" - 1;
// A socket's path must fit sun_path with its terminator.
constexpr size_t longest_socket_path = sizeof(sockaddr_un{}.sun_path) - 1;

// Only an absolute path: a relative one names another place after every change of directory.
bool is_absolute_directory(const char* path) {
  struct stat st;
  return path && *path == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string cache_directory() {
  if (const char* cache = getenv("XDG_CACHE_HOME"); cache && *cache == '/') return cache;
  return home_directory() + "/.cache";
}

const char* const other_place = "remove it, or set XDG_RUNTIME_DIR to a directory of your own";

std::string refusal(const std::string& path, const std::string& what, const std::string& remedy) {
  return path + " " + what + "; " + remedy;
}

// Only a real directory of ours that nobody else may enter is trusted.
std::string distrust(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return refusal(path, std::string("cannot be read: ") + strerror(errno), other_place);
  if (S_ISLNK(st.st_mode)) return refusal(path, "is a symbolic link", other_place);
  if (!S_ISDIR(st.st_mode)) return refusal(path, "is not a directory", other_place);
  if (st.st_uid != geteuid()) {
    return refusal(path, "belongs to user " + std::to_string(st.st_uid) + ", not to you (user " + std::to_string(geteuid()) + ")",
                   other_place);
  }
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return refusal(path, std::string("is open to other users (mode ") + mode + ")", "run: chmod 700 " + path);
  }
  return std::string();
}

std::string choose_and_prepare() {
  const std::string path = runtime_dir_path();
  const std::string problem = prepare_runtime_dir(path);
  if (problem.empty()) return path;
  std::fprintf(stderr, "ceplat: cannot use the runtime directory: %s\n", problem.c_str());
  return std::string();
}

}  // namespace

std::string runtime_dir_path() {
  const char* xdg = getenv("XDG_RUNTIME_DIR");
  return (is_absolute_directory(xdg) ? std::string(xdg) : cache_directory()) + "/ceplat";
}

std::string prepare_runtime_dir(const std::string& path) {
  if (path.size() + longest_entry > longest_socket_path) {
    return refusal(path, "is too long for the sockets kept in it (" + std::to_string(path.size()) + " bytes, at most " +
                             std::to_string(longest_socket_path - longest_entry) + ")",
                   "set XDG_RUNTIME_DIR to a shorter directory of your own");
  }
  if (!make_directories(path)) return refusal(path, std::string("cannot be created: ") + strerror(errno), other_place);
  return distrust(path);
}

const std::string& runtime_dir() {
  static const std::string path = choose_and_prepare();
  return path;
}

}  // namespace ce::internal
