#include "child_process.h"

#include <ce_internal/runtime_dir.h>
#include <gtest/gtest.h>
#include <process_temp_dir.h>
#include <windows.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

class NamedObjects : public ::testing::Test {
 protected:
  // Runs once before the suite's first test; the variable has to be set before runtime_dir is
  // asked for.
  static void SetUpTestSuite() {
    setenv("XDG_RUNTIME_DIR", process_temp_dir("kernel-test").c_str(), 1);
    ASSERT_FALSE(ce::internal::runtime_dir().empty());
  }

  // Lists what readdir returns, so "." and ".." are included and callers that inspect files must
  // skip them.
  static std::set<std::string> entries() {
    std::set<std::string> names;
    DIR* d = opendir(ce::internal::runtime_dir().c_str());
    while (dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
    return names;
  }
};

// The parent's end of a pipe that the child writes one byte to once it holds the name.
struct child_holding {
  // The destructor kills this process and also reaps it, so the child has ended by the time the
  // scope is left. A copy of the struct would signal the same pid twice.
  pid_t pid;
  ~child_holding() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

// Returns once the child has created the object, because the read below blocks until the child's
// byte arrives. The caller must keep the result alive for as long as the name should be held.
child_holding spawn_holder(const char16_t* name, bool as_event) {
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    HANDLE h = as_event ? CreateEventW(nullptr, TRUE, FALSE, name) : CreateMutexW(nullptr, FALSE, name);
    const char ok = h ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    pause();
    // _exit ends the child without running the exit handlers and test reporting it inherited from
    // the parent.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early makes the read return 0 instead of
  // blocking for ever.
  close(ready[1]);
  char ok = 0;
  EXPECT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  close(ready[0]);
  return child_holding{pid};
}

TEST_F(NamedObjects, SecondCreateInTheProcessOpensTheSameObject) {
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, u"same-object");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEventW(nullptr, TRUE, FALSE, u"same-object");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_NE(b, nullptr);
  // Two handles, one object: the signal set through a is seen through b.
  EXPECT_NE(a, b);
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(NamedObjects, NameOfAnotherKindFailsWithInvalidHandle) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, u"kind-clash");
  SetLastError(0);
  // Events and mutexes share one set of names, so the name is refused until the event's last
  // handle is closed.
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"kind-clash"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(e);
  HANDLE m = CreateMutexW(nullptr, FALSE, u"kind-clash");
  EXPECT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(m);
}

TEST_F(NamedObjects, NamesAreCaseSensitive) {
  HANDLE a = CreateMutexW(nullptr, FALSE, u"CaseName");
  HANDLE b = CreateMutexW(nullptr, FALSE, u"casename");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(NamedObjects, AnotherProcessHoldingTheNameGivesAlreadyExists) {
  auto holder = spawn_holder(u"held-elsewhere", false);
  HANDLE m = CreateMutexW(nullptr, FALSE, u"held-elsewhere");
  EXPECT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(m);
}

TEST_F(NamedObjects, AnotherProcesssEventBlocksAMutexOfTheName) {
  auto holder = spawn_holder(u"event-elsewhere", true);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"event-elsewhere"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(NamedObjects, AKilledHoldersNameIsFreeAgain) {
  {
    auto holder = spawn_holder(u"killed-holder", false);
    HANDLE m = CreateMutexW(nullptr, FALSE, u"killed-holder");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // This process must let go of the name too, or it would stay in use after the child is killed.
    CloseHandle(m);
  }  // SIGKILL
  HANDLE m = CreateMutexW(nullptr, FALSE, u"killed-holder");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(m);
}

TEST_F(NamedObjects, ClosingTheLastHandleFreesTheNameAndItsFile) {
  CloseHandle(CreateMutexW(nullptr, FALSE, u"warm-up"));  // the namespace's lock file exists from now on
  const auto before = entries();
  HANDLE m = CreateMutexW(nullptr, FALSE, u"short-lived");
  EXPECT_GT(entries().size(), before.size());
  CloseHandle(m);
  EXPECT_EQ(entries(), before);
}

TEST_F(NamedObjects, FilesOfNamesHeldByEndedProcessesGoWithTheNextClaim) {
  auto living = spawn_holder(u"held-by-the-living", false);
  { auto dead = spawn_holder(u"held-by-the-dead", true); }  // SIGKILL: no chance to clean up
  ASSERT_TRUE(entries().count("obj-held-by-the-dead"));
  HANDLE m = CreateMutexW(nullptr, FALSE, u"any-other-name");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(entries().count("obj-held-by-the-dead"));
  EXPECT_TRUE(entries().count("obj-held-by-the-living"));
  EXPECT_TRUE(entries().count("obj-any-other-name")) << "a name this process holds is kept";
  // The name that went is free for anyone, of any kind.
  HANDLE reused = CreateMutexW(nullptr, FALSE, u"held-by-the-dead");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE held = CreateMutexW(nullptr, FALSE, u"held-by-the-living");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  for (HANDLE h : {m, reused, held}) CloseHandle(h);
}

TEST_F(NamedObjects, TheDirectoryDoesNotGrowWithEveryNameEverUsed) {
  CloseHandle(CreateMutexW(nullptr, FALSE, u"warm-up"));
  const auto before = entries();
  for (int i = 0; i < 20; ++i) {
    const std::u16string name = u"Test-lock-" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    { auto holder = spawn_holder(name.c_str(), false); }
  }
  CloseHandle(CreateMutexW(nullptr, FALSE, u"warm-up"));
  EXPECT_EQ(entries(), before);
}

// Each name must map to a plain file of its own directly in the directory. The pair "a/b" and
// "a%2Fb" would collide if a slash were written as %2F without the percent sign being encoded as
// well.
TEST_F(NamedObjects, HostileNamesStayInsideTheRuntimeDirectory) {
  const char16_t* names[] = {u"../../escape", u"/etc/passwd", u"a/b", u".", u"..", u"a%2Fb", u"sp ace\n", u"\u00e9t\u00e9"};
  std::set<HANDLE> handles;
  for (const char16_t* name : names) {
    HANDLE h = CreateMutexW(nullptr, FALSE, name);
    ASSERT_NE(h, nullptr) << "name index " << handles.size();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // each name is its own object
    handles.insert(h);
  }
  for (const std::string& entry : entries()) {
    if (entry == "." || entry == "..") continue;
    struct stat st;
    // lstat does not follow links, so an entry that is a symbolic link fails the check for a
    // regular file.
    ASSERT_EQ(lstat((ce::internal::runtime_dir() + "/" + entry).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << entry;
  }
  for (HANDLE h : handles) CloseHandle(h);
}

TEST_F(NamedObjects, LongNamesWork) {
  const std::u16string longest(MAX_PATH - 1, u'n');
  HANDLE a = CreateMutexW(nullptr, FALSE, longest.c_str());
  ASSERT_NE(a, nullptr);
  // Drops the first n and appends m: both names have MAX_PATH - 1 characters and differ in the
  // last one, so cutting a long name short would make them the same object.
  HANDLE b = CreateMutexW(nullptr, FALSE, (longest.substr(1) + u"m").c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, std::u16string(300, u'x').c_str()), nullptr);
}

}  // namespace
