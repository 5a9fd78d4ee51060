// A process file system of the test's own making in a temporary folder, which the toolhelp calls read
// while the tree is alive (through CEPLAT_PROC_ROOT).
#pragma once

#include <cstdint>
#include <string>

namespace toolhelp_testing {

// A complete stat line of the kernel's format with the fields that toolhelp reads.
std::string stat_line(uint32_t id, const std::string& comm, uint64_t utime, uint64_t stime, uint64_t starttime = 0);

class proc_tree {
 public:
  proc_tree();
  ~proc_tree();
  proc_tree(const proc_tree&) = delete;
  proc_tree& operator=(const proc_tree&) = delete;

  const std::string& root() const { return m_root; }
  // <root>/<pid>/stat and, when exe_target is not empty, the link <root>/<pid>/exe.
  void add_process(uint32_t pid, const std::string& stat, const std::string& exe_target = std::string());
  // <root>/<pid>/task/<tid>/stat.
  void add_thread(uint32_t pid, uint32_t tid, const std::string& stat);
  // A file, a symbolic link or a folder under the root, or its removal.
  void write(const std::string& relative, const std::string& content);
  void link(const std::string& relative, const std::string& target);
  void make_dir(const std::string& relative);
  void remove(const std::string& relative);

 private:
  std::string m_root;
  std::string m_saved_root;
  bool m_had_root = false;
};

}  // namespace toolhelp_testing
