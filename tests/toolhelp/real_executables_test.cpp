// Names of real executables: long file names, names that are not UTF-8, executables removed while they run.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "live_threads.h"
#include "snapshot_reading.h"

using namespace toolhelp_testing;

namespace {

// Runs copies of /bin/sleep under chosen file names and compares the name that a process snapshot
// lists for each pid with the expected UTF-16 text. The fixture makes a temporary directory, and
// each renamed_program puts its copy there, starts it, and on destruction kills, reaps and deletes
// it. The program is a local of the test, so it is gone before the fixture removes the directory.
extern "C" char** environ;

// A copy of a small system program under a name of the test's choice, run until the object dies.
class renamed_program {
 public:
  renamed_program(const std::string& dir, const std::string& file_name) : m_path(dir + '/' + file_name) {
    std::filesystem::copy_file("/bin/sleep", m_path);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    char* argv[] = {const_cast<char*>(m_path.c_str()), const_cast<char*>("60"), nullptr};
    // posix_spawn leaves the pid unspecified on failure. The -1 makes the destructor skip the
    // kill, which matters because kill(-1) signals every process the caller may signal.
    if (posix_spawn(&m_pid, m_path.c_str(), nullptr, nullptr, argv, environ) != 0) m_pid = -1;
  }
  ~renamed_program() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    // The error_code overload keeps the destructor from throwing, and a file already taken away by
    // remove_file() is no error.
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
  renamed_program(const renamed_program&) = delete;
  renamed_program& operator=(const renamed_program&) = delete;

  DWORD pid() const { return static_cast<DWORD>(m_pid); }
  void remove_file() { std::filesystem::remove(m_path); }

 private:
  std::string m_path;
  pid_t m_pid = -1;
};

class real_executables : public ::testing::Test {
 protected:
  real_executables() {
    std::string pattern = (std::filesystem::temp_directory_path() / "toolhelp_exe_XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real path; on failure dir stays
    // empty.
    if (mkdtemp(&pattern[0])) dir = pattern;
  }
  ~real_executables() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;
};

TEST_F(real_executables, arrive_by_file_name_however_it_is_spelt) {
  struct row {
    std::string file_name;
    std::u16string listed;
  };
  // 251 + 4 characters make 255, which with a terminator still fits the 260 of szExeFile. The
  // bytes ff and fe never occur in UTF-8, so each is expected as one U+FFFD. That literal is split
  // because the hex escape would otherwise swallow the following "e".
  const row rows[] = {
      {std::string(251, 'x') + ".exe", std::u16string(251, u'x') + u".exe"},  // the longest the file system allows
      {"sl\xff\xfe"
       "ep",
       u"sl\uFFFD\uFFFDep"},
      {"with space (and) parens", u"with space (and) parens"},
      {"\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9"},
  };
  ASSERT_FALSE(dir.empty());
  for (const row& r : rows) {
    SCOPED_TRACE(r.file_name);
    renamed_program program(dir, r.file_name);
    ASSERT_GT(program.pid(), 0u);
    EXPECT_TRUE(eventually([&] { return listed_name(program.pid()) == r.listed; })) << "listed as something else";
  }
}

TEST_F(real_executables, a_removed_executable_keeps_its_name_without_a_mark) {
  renamed_program program(dir, "short-lived");
  ASSERT_GT(program.pid(), 0u);
  ASSERT_TRUE(eventually([&] { return listed_name(program.pid()) == u"short-lived"; }));
  // Linux appends " (deleted)" to the /proc exe link of an unlinked program; the listed name must
  // not show it.
  program.remove_file();
  EXPECT_EQ(u"short-lived", listed_name(program.pid()));
}

}  // namespace
