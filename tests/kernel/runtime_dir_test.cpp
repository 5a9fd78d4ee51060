// The runtime directory: where it is, and why one is refused.
#include <ce_internal/runtime_dir.h>
#include <gtest/gtest.h>
#include <process_temp_dir.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Sets an environment variable (or unsets it, for nullptr) for as long as it lives.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~scoped_env() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::string base() { return process_temp_dir("runtime-dir-test"); }

TEST(RuntimeDirectory, IsBelowXdgRuntimeDirElseInTheUsersCache) {
  const std::string cache = base() + "/cache";
  const std::string home = base() + "/home";
  scoped_env cache_env("XDG_CACHE_HOME", cache.c_str());
  scoped_env home_env("HOME", home.c_str());
  {
    scoped_env runtime("XDG_RUNTIME_DIR", base().c_str());
    EXPECT_EQ(ce::internal::runtime_dir_path(), base() + "/ceplat");
  }
  {
    // Never a fixed name in a folder that every user may write to, where another user could create it first.
    scoped_env runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(ce::internal::runtime_dir_path(), cache + "/ceplat");
    scoped_env no_cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(ce::internal::runtime_dir_path(), home + "/.cache/ceplat");
  }
  {
    scoped_env runtime("XDG_RUNTIME_DIR", (base() + "/no-such-directory").c_str());
    EXPECT_EQ(ce::internal::runtime_dir_path(), cache + "/ceplat");
  }
  {
    // A relative path would name another place after every chdir: the names' files and sockets would be
    // removed and looked for elsewhere than where they were made.
    scoped_env runtime("XDG_RUNTIME_DIR", ".");
    EXPECT_EQ(ce::internal::runtime_dir_path(), cache + "/ceplat");
    scoped_env relative_cache("XDG_CACHE_HOME", ".");
    scoped_env relative_home("HOME", ".");
    EXPECT_EQ(ce::internal::runtime_dir_path().front(), '/') << ce::internal::runtime_dir_path();
  }
}

TEST(RuntimeDirectory, IsCreatedPrivateWithItsParents) {
  const std::string path = base() + "/created/cache/ceplat";
  EXPECT_EQ(ce::internal::prepare_runtime_dir(path), "");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ce::internal::prepare_runtime_dir(path), "") << "an existing one of ours is taken as it is";
}

struct refusal_case {
  const char* what;
  std::function<std::string()> make;  // returns the path to try
  const char* reason;
  const char* remedy;
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.what; }

class RuntimeDirectoryRefusal : public ::testing::TestWithParam<refusal_case> {};

// Each refusal names the path, what is wrong with it and what to do.
TEST_P(RuntimeDirectoryRefusal, SaysWhichPathWhatIsWrongAndWhatToDo) {
  const std::string path = GetParam().make();
  if (path.empty()) GTEST_SKIP() << "needs root";
  const std::string reason = ce::internal::prepare_runtime_dir(path);
  EXPECT_NE(reason.find(path), std::string::npos) << reason;
  EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
  EXPECT_NE(reason.find(GetParam().remedy), std::string::npos) << reason;
}

std::string fresh(const std::string& name) {
  const std::string path = base() + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuntimeDirectoryRefusal,
    ::testing::Values(
        refusal_case{"link",
                     [] {
                       const std::string link = base() + "/link";
                       symlink(fresh("target").c_str(), link.c_str());
                       return link;
                     },
                     "is a symbolic link", "XDG_RUNTIME_DIR"},
        refusal_case{"open to others",
                     [] {
                       const std::string path = fresh("open");
                       chmod(path.c_str(), 0755);
                       return path;
                     },
                     "is open to other users (mode 0755)", "chmod 700"},
        refusal_case{"a file",
                     [] {
                       const std::string path = base() + "/file";
                       std::fclose(std::fopen(path.c_str(), "w"));
                       return path;
                     },
                     "is not a directory", "XDG_RUNTIME_DIR"},
        refusal_case{"someone else's",
                     []() -> std::string {
                       if (geteuid() != 0) return "";
                       const std::string path = fresh("foreign");
                       if (chown(path.c_str(), 65534, 65534) != 0) return "";
                       return path;
                     },
                     "belongs to user 65534", "XDG_RUNTIME_DIR"},
        refusal_case{"too long for a socket",
                     [] { return base() + "/" + std::string(100, 'l'); }, "is too long for the sockets",
                     "shorter directory"},
        refusal_case{"not creatable",
                     [] {
                       const std::string path = base() + "/file-parent";
                       std::fclose(std::fopen(path.c_str(), "w"));
                       return path + "/ceplat";
                     },
                     "cannot be created", "XDG_RUNTIME_DIR"}));

TEST(RuntimeDirectory, TheLongestPathThatSocketsFitIsAccepted) {
  // 107 bytes fit a socket path; the longest name in the directory takes 24 of them.
  const std::string prefix = base() + "/";
  const std::string longest = prefix + std::string(107 - 24 - prefix.size(), 'f');
  EXPECT_EQ(ce::internal::prepare_runtime_dir(longest), "");
  EXPECT_NE(ce::internal::prepare_runtime_dir(longest + "g"), "");
}

}  // namespace
