// A process's task directory, kept open, so that a walk can tell whether its list of threads has changed
// without reading it whole.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstddef>
#include <string>

namespace ce::toolhelp {

// What a walk remembers of a task directory to see later whether it still lists the same threads.
struct directory_stamp {
  dev_t device = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  timespec modified = {0, 0};
};

// Whether root is a process file system (and not a tree of ordinary directories).
bool is_process_file_system(const std::string& root);

// On a process file system: whether the task directory, which listed count threads ending with last_tid
// when it was read whole, still lists exactly count threads ending with that one. The kernel lists a
// process's threads in the order they were born, so a thread born since shows at the end, even when
// another has ended and left the count as it was; a thread that ended leaves the place of the last one
// empty; and the directory of a process that has ended lists nothing.
bool still_ends_with(int fd, size_t count, uint32_t last_tid);
// On a process file system, when no thread has been born since the task directory listed count threads:
// whether none of them has ended either. Its link count is two plus the threads of the process (two alone
// once the process has ended).
bool still_counts(int fd, size_t count);

// The open task directory of the process, or -1 with errno set.
int open_task_directory(const std::string& root, uint32_t pid);
bool stamp_directory(int fd, directory_stamp* stamp);

// The same directory (not one of a process that has taken over the id).
bool same_directory(const directory_stamp& a, const directory_stamp& b);
// In an ordinary directory tree: whether a directory with this stamp still lists what it listed when it
// had the earlier stamp. Its link count is two plus its subdirectories, one for each thread; a count
// below two carries no information (some file systems give 1 to every directory), so it never matches.
bool same_listing(const directory_stamp& earlier, const directory_stamp& now);

}  // namespace ce::toolhelp
