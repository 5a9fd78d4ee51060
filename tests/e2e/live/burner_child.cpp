#include "burner_child.h"

#include <process_temp_dir.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string copy_of_burner(const std::string& name) {
  const std::string path = process_temp_dir("orvantis-e2e") + "/" + name;
  std::error_code ignored;
  if (!std::filesystem::exists(path)) std::filesystem::copy_file(BURNER_PATH, path, ignored);
  chmod(path.c_str(), 0700);
  return path;
}

// Fields 14 and 15 of /proc/<pid>/stat (user and system ticks), in ms.
double stat_field_ms(pid_t pid, int field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream fields(stat.substr(paren + 2));  // from field 3 on
  std::string value;
  for (int f = 3; f <= field; ++f) fields >> value;
  return std::strtod(value.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

burner_child::burner_child(const std::string& name) {
  const std::string path = copy_of_burner(name);
  int exec_done[2];
  if (pipe2(exec_done, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
    _exit(127);
  }
  close(exec_done[1]);
  // The pipe closes when exec has replaced the child: from then on its executable is the burner's copy.
  char ignored;
  while (read(exec_done[0], &ignored, 1) < 0 && errno == EINTR) {
  }
  close(exec_done[0]);
}

burner_child::~burner_child() { kill_and_reap(); }

void burner_child::kill_and_reap() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

double burner_child::user_ms() const { return stat_field_ms(pid_, 14); }
double burner_child::system_ms() const { return stat_field_ms(pid_, 15); }

std::string unique_burner_name(const std::string& tag) { return "e2eburn_" + std::to_string(getpid()) + "_" + tag; }
