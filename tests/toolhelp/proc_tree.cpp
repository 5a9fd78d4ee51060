/*
 * Builds a small imitation of /proc in a new temporary folder and points CEPLAT_PROC_ROOT at it
 * until the tree is destroyed. Processes and threads are added as folders with stat files, whose
 * text is written as given, so a test can supply broken ones. The variable belongs to the whole
 * process, so nested trees must end in reverse order.
 */
#include "proc_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace toolhelp_testing {

// The times land in fields 14 and 15 and the start time in field 22. The name goes in unescaped,
// so it may hold parentheses or line breaks.
std::string stat_line(uint32_t id, const std::string& comm, uint64_t utime, uint64_t stime, uint64_t starttime) {
  return std::to_string(id) + " (" + comm + ") S 1 1 1 0 -1 4194560 10 0 0 0 " + std::to_string(utime) + ' ' +
         std::to_string(stime) + " 0 0 20 0 1 0 " + std::to_string(starttime) +
         " 1000 100 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
}

proc_tree::proc_tree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "proc_tree_XXXXXX").string();
  const char* made = mkdtemp(&pattern[0]);
  EXPECT_NE(nullptr, made);
  // mkdtemp has replaced the X characters in place, so pattern now names the real folder.
  m_root = pattern;
  if (const char* saved = std::getenv("CEPLAT_PROC_ROOT")) {
    m_had_root = true;
    // Copied, because the setenv below may invalidate the pointer from getenv.
    m_saved_root = saved;
  }
  setenv("CEPLAT_PROC_ROOT", m_root.c_str(), 1);
}

proc_tree::~proc_tree() {
  if (m_had_root)
    setenv("CEPLAT_PROC_ROOT", m_saved_root.c_str(), 1);
  else
    unsetenv("CEPLAT_PROC_ROOT");
  // With an error code remove_all reports failures without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

void proc_tree::add_process(uint32_t pid, const std::string& stat, const std::string& exe_target) {
  const std::string dir = std::to_string(pid);
  // Creates the process folder on the way, which the stat file below needs.
  make_dir(dir + "/task");
  write(dir + "/stat", stat);
  if (!exe_target.empty()) link(dir + "/exe", exe_target);
}

void proc_tree::add_thread(uint32_t pid, uint32_t tid, const std::string& stat) {
  const std::string dir = std::to_string(pid) + "/task/" + std::to_string(tid);
  make_dir(dir);
  write(dir + "/stat", stat);
}

void proc_tree::write(const std::string& relative, const std::string& content) {
  // The temporary stream is closed at the end of the statement, so the content can be read on
  // return.
  std::ofstream(m_root + '/' + relative, std::ios::binary) << content;
}

void proc_tree::link(const std::string& relative, const std::string& target) {
  std::filesystem::create_symlink(target, m_root + '/' + relative);
}

void proc_tree::make_dir(const std::string& relative) { std::filesystem::create_directories(m_root + '/' + relative); }

void proc_tree::remove(const std::string& relative) { std::filesystem::remove_all(m_root + '/' + relative); }

}  // namespace toolhelp_testing
