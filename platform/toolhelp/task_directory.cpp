#include "task_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "proc_files.h"

namespace ce::toolhelp {

int open_task_directory(const std::string& root, uint32_t pid) {
  const std::string path = root + '/' + std::to_string(pid) + "/task";
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool is_process_file_system(const std::string& root) {
  struct statfs info;
  return statfs(root.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The directory's places are "." and ".." and then one for each thread: reading from the place of the
// last thread known gives that one thread, and nothing after it.
bool still_ends_with(int fd, size_t count, uint32_t last_tid) {
  if (count == 0) return false;
  if (lseek(fd, static_cast<off_t>(2 + count - 1), SEEK_SET) < 0) return false;
  alignas(dirent64) char buffer[512];
  ssize_t got;
  do {
    got = getdents64(fd, buffer, sizeof(buffer));
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  const dirent64* entry = reinterpret_cast<const dirent64*>(buffer);
  if (entry->d_reclen != got) return false;  // a thread born since follows it
  uint32_t tid = 0;
  return numbered_name(entry->d_name, &tid) && tid == last_tid;
}

bool still_counts(int fd, size_t count) {
  struct stat info;
  return count != 0 && fstat(fd, &info) == 0 && info.st_nlink == 2 + count;
}

bool stamp_directory(int fd, directory_stamp* stamp) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  stamp->device = info.st_dev;
  stamp->inode = info.st_ino;
  stamp->links = info.st_nlink;
  stamp->modified = info.st_mtim;
  return true;
}

bool same_directory(const directory_stamp& a, const directory_stamp& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The modification time also changes when an ordinary directory gains one entry and
// loses another; the process file system keeps it fixed.
bool same_listing(const directory_stamp& earlier, const directory_stamp& now) {
  return same_directory(earlier, now) && now.links >= 2 && now.links == earlier.links &&
         now.modified.tv_sec == earlier.modified.tv_sec && now.modified.tv_nsec == earlier.modified.tv_nsec;
}

}  // namespace ce::toolhelp
