// Whether a process or thread may have been born between two thread walks, told by the id that the
// kernel handed out last in this process's pid namespace.
//
// Every birth moves that id, an ending does not; it wraps at pid_max, so an equal reading means nothing
// was born unless exactly a whole round of ids was handed out in between.
#pragma once

#include <cstdint>
#include <string>

namespace ce::toolhelp {

struct newest_pid {
  bool readable = false;
  uint32_t pid = 0;
};

// Read from root's sysctl file (or from the file that a test has put in its place).
newest_pid read_newest_pid(const std::string& root);

// Both readable and equal: nothing was born between them.
bool nothing_born_between(const newest_pid& earlier, const newest_pid& now);

// Whether root lists the processes of this process's own pid namespace. When it lists an enclosing
// one, births outside this namespace would not move the id.
bool lists_own_pid_namespace(const std::string& root);

}  // namespace ce::toolhelp
