// The registry's keys: create and open, case, persistence and concurrency across processes, names that
// try to leave the store, and the error codes of bad handles and arguments.
#include <windows.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exercises the registry calls against a store on disk that each test has to itself. The fixture
// makes a temporary root, points CEPLAT_REGISTRY_DIR at a folder inside it and removes the root
// afterwards. Its create and open helpers return the call's error code and close the new handle
// unless the caller asked for it. Some tests stay within the registry calls, others inspect or
// prepare the files beneath, and one forks writers whose end exit_status_of reports as an exit
// code, or as 128 plus the signal number.
int exit_status_of(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/registry-test-XXXXXX";
    root_ = mkdtemp(tmpl);
    // Only named here, not created: the first create has to make the folder, and tests that need a
    // special folder put their own in its place.
    store_ = root_ + "/store";
    setenv("CEPLAT_REGISTRY_DIR", store_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("CEPLAT_REGISTRY_DIR");
    fs::remove_all(root_);
  }

  static LONG create(HKEY parent, LPCWSTR path, HKEY* out = nullptr, DWORD* disposition = nullptr) {
    // Starts at null so that a call that fails without setting it hands null to the caller and
    // leaves nothing to close.
    HKEY key = nullptr;
    const LONG r = RegCreateKeyExW(parent, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, disposition);
    if (out) *out = key;
    else if (key) RegCloseKey(key);
    return r;
  }
  static LONG open(HKEY parent, LPCWSTR path, HKEY* out = nullptr) {
    HKEY key = nullptr;
    const LONG r = RegOpenKeyExW(parent, path, 0, KEY_READ, &key);
    if (out) *out = key;
    else if (key) RegCloseKey(key);
    return r;
  }

  std::string root_;
  std::string store_;
};

TEST_F(Registry, CreatesThenOpensTheSameKeyWhateverTheCase) {
  DWORD disposition = 0;
  HKEY key = nullptr;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\Vendor\\Product", &key, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Differs from the first path in case and by one trailing backslash, which is accepted; a
  // leading or doubled one is an error, as the table of bad arguments shows.
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"SOFTWARE\\vendor\\product\\", nullptr, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"software\\Vendor"), ERROR_SUCCESS) << "keys above are made on the way";
  EXPECT_EQ(open(HKEY_LOCAL_MACHINE, u"Software\\Vendor"), ERROR_FILE_NOT_FOUND) << "each root has its own keys";
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Vendor\\Other"), ERROR_FILE_NOT_FOUND);

  HKEY vendor = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, u"Software\\Vendor", &vendor), ERROR_SUCCESS);
  EXPECT_EQ(create(vendor, u"product", nullptr, &disposition), ERROR_SUCCESS) << "relative to an open key";
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  HKEY same = nullptr;
  EXPECT_EQ(open(vendor, nullptr, &same), ERROR_SUCCESS) << "no subkey: the key itself, as a new handle";
  // Two handles to one key are separate, and each has to be closed.
  EXPECT_NE(same, vendor);
  EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(vendor), ERROR_SUCCESS);
}

TEST_F(Registry, KeysSurviveTheProcessAndConcurrentProcessesLoseNothing) {
  constexpr int processes = 6, keys_each = 15;
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = fork();
    // The child leaves through _exit on both paths. Returning would run TearDown in the child and
    // delete the store under the other processes, and then go on with the remaining tests.
    if (pid == 0) {
      for (int k = 0; k < keys_each; ++k) {
        // Gives Pa to Pf, each with Ka to Ko: 6 * 15 = 90 keys, no two alike, so a save that
        // overwrote another process's work would show as a missing key.
        const std::u16string name = u"Software\\Race\\P" + std::u16string(1, u'a' + p) + u"\\K" +
                                    std::u16string(1, u'a' + k);
        if (create(HKEY_CURRENT_USER, name.c_str()) != ERROR_SUCCESS) _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) EXPECT_EQ(exit_status_of(pid), 0);
  for (int p = 0; p < processes; ++p) {
    for (int k = 0; k < keys_each; ++k) {
      // Looked up in lower case by the parent, which created none of these keys itself, so each
      // hit comes from what a child left in the store.
      const std::u16string name =
          u"software\\race\\p" + std::u16string(1, u'a' + p) + u"\\k" + std::u16string(1, u'a' + k);
      EXPECT_EQ(open(HKEY_CURRENT_USER, name.c_str()), ERROR_SUCCESS) << p << " " << k;
    }
  }
}

TEST_F(Registry, NamesCannotReachOutsideTheStoreNorForgeOtherKeys) {
  // Only the backslash separates keys, so the names with forward slashes are single names. A line
  // break, raw or as %0A, could start an entry of its own if it were written unescaped or decoded
  // once too often; the two Forged lookups below rule that out. The last two names need more than
  // ASCII, one of them a surrogate pair.
  const std::u16string names[] = {
      u"..\\..\\..\\escaped",
      u"../../escaped",
      u"/etc/escaped",
      u"line\nHKEY_LOCAL_MACHINE\\Forged",
      u"percent %0AHKEY_LOCAL_MACHINE\\Forged2",
      u"tab\tand \u00e9\u4e2d",
      u"pair \U0001F600",
  };
  for (const auto& name : names) {
    // The length tells the cases apart without printing control characters; no two of these names
    // are equally long.
    SCOPED_TRACE(testing::PrintToString(name.size()));
    DWORD disposition = 0;
    ASSERT_EQ(create(HKEY_CURRENT_USER, name.c_str(), nullptr, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(open(HKEY_CURRENT_USER, name.c_str()), ERROR_SUCCESS) << "the name reads back as it was written";
  }
  EXPECT_EQ(open(HKEY_LOCAL_MACHINE, u"Forged"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open(HKEY_LOCAL_MACHINE, u"Forged2"), ERROR_FILE_NOT_FOUND);
  // Made by the first name, whose leading parts became ordinary keys called "..".
  EXPECT_EQ(open(HKEY_CURRENT_USER, u".."), ERROR_SUCCESS) << "'..' is a plain name";
  std::vector<std::string> files;
  // Lists everything below the root, sorted because the iterator's order is unspecified. The exact
  // match also shows that no key became a folder and that no temporary file was left behind.
  for (const auto& e : fs::recursive_directory_iterator(root_)) files.push_back(e.path().lexically_relative(root_));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"store", "store/keys", "store/keys.lock"}));
}

TEST_F(Registry, BadHandlesAndArgumentsGiveTheDevicesErrors) {
  HKEY closed = nullptr;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\Closed", &closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // A value that no call returned, as opposed to closed, which was once valid.
  const HKEY made_up = reinterpret_cast<HKEY>(0x1234);
  const std::u16string long_name(256, u'n');
  const std::u16string longest_name(255, u'n');
  HKEY key = nullptr;

  // The calls run while the array is being filled, in row order, and the loop below only compares.
  // A row can therefore depend on the ones above it: no create of "x" succeeds, yet opening it
  // without a result pointer expects ERROR_INVALID_PARAMETER and not ERROR_FILE_NOT_FOUND, so
  // arguments are checked before the key is looked up.
  struct error_case {
    const char* name;
    LONG result;
    LONG expected;
  } cases[] = {
      {"close of a closed handle", RegCloseKey(closed), ERROR_INVALID_HANDLE},
      {"close of a made-up handle", RegCloseKey(made_up), ERROR_INVALID_HANDLE},
      {"close of a root", RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS},
      {"create under a closed handle", create(closed, u"x"), ERROR_INVALID_HANDLE},
      {"open under a made-up handle", open(made_up, u"x"), ERROR_INVALID_HANDLE},
      {"open under a null handle", open(nullptr, u"x"), ERROR_INVALID_HANDLE},
      {"delete under a closed handle", RegDeleteKeyW(closed, u"x"), ERROR_INVALID_HANDLE},
      {"create without a result pointer",
       RegCreateKeyExW(HKEY_CURRENT_USER, u"x", 0, nullptr, 0, KEY_WRITE, nullptr, nullptr, nullptr),
       ERROR_INVALID_PARAMETER},
      {"open without a result pointer", RegOpenKeyExW(HKEY_CURRENT_USER, u"x", 0, KEY_READ, nullptr),
       ERROR_INVALID_PARAMETER},
      {"create with a reserved value",
       RegCreateKeyExW(HKEY_CURRENT_USER, u"x", 1, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
       ERROR_INVALID_PARAMETER},
      {"create with unknown options",
       RegCreateKeyExW(HKEY_CURRENT_USER, u"x", 0, nullptr, 0x100, KEY_WRITE, nullptr, &key, nullptr),
       ERROR_INVALID_PARAMETER},
      {"open with options", RegOpenKeyExW(HKEY_CURRENT_USER, u"x", 1, KEY_READ, &key), ERROR_INVALID_PARAMETER},
      {"create without a subkey", create(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER},
      {"delete without a subkey", RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER},
      {"leading backslash", create(HKEY_CURRENT_USER, u"\\Software"), ERROR_BAD_PATHNAME},
      {"empty name inside", create(HKEY_CURRENT_USER, u"Software\\\\x"), ERROR_BAD_PATHNAME},
      {"name of 256 characters", create(HKEY_CURRENT_USER, long_name.c_str()), ERROR_INVALID_PARAMETER},
      {"name of 255 characters", create(HKEY_CURRENT_USER, longest_name.c_str()), ERROR_SUCCESS},
      {"half a surrogate pair", create(HKEY_CURRENT_USER, u"Half\xD83D"), ERROR_INVALID_PARAMETER},
      {"half a pair before another name", create(HKEY_CURRENT_USER, u"Half\xD83D\\x"), ERROR_INVALID_PARAMETER},
      {"the other half alone", create(HKEY_CURRENT_USER, u"\xDE00Half"), ERROR_INVALID_PARAMETER},
      {"halves in the wrong order", create(HKEY_CURRENT_USER, u"\xDE00\xD83D"), ERROR_INVALID_PARAMETER},
      {"open of a missing key", open(HKEY_CURRENT_USER, u"Missing"), ERROR_FILE_NOT_FOUND},
      {"delete of a missing key", RegDeleteKeyW(HKEY_CURRENT_USER, u"Missing"), ERROR_FILE_NOT_FOUND},
      {"delete of a root", RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  // Shared by the rows that pass &key, all of which are expected to fail.
  EXPECT_EQ(key, nullptr) << "a failed call leaves no handle";
}

TEST_F(Registry, DeletingAKeyTakesItsSubkeysAndLeavesItsHandlesDead) {
  HKEY doomed = nullptr;
  // The handle is to Grandchild, two levels below the key that gets deleted, so the checks on it
  // show that a deletion reaches handles of deeper keys.
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\Doomed\\Child\\Grandchild", &doomed), ERROR_SUCCESS);
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\DoomedSibling"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\doomed"), ERROR_SUCCESS);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Doomed\\Child"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\DoomedSibling"), ERROR_SUCCESS) << "a name that only starts alike stays";
  EXPECT_EQ(create(doomed, u"New"), ERROR_KEY_DELETED);
  EXPECT_EQ(open(doomed, nullptr), ERROR_KEY_DELETED);
  // A handle to a deleted key still has to be closed, and closing it succeeds although other uses
  // fail.
  EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
}

TEST_F(Registry, AStoreFolderThatOthersMayChangeIsRefused) {
  const std::string real = root_ + "/real";
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  constexpr uid_t nobody = 65534;
  // Each row has a single reason for refusal. The mode applies only to a real folder, so the link
  // row does not use it.
  struct folder_case {
    const char* name;
    mode_t mode;
    bool link;  // store_ is a link to real instead
    uid_t owner;
  } cases[] = {
      {"writable by everyone", 0777, false, geteuid()},
      {"writable by the group", 0770, false, geteuid()},
      {"a link to a folder of this user", 0700, true, geteuid()},
      {"owned by another user", 0700, false, nobody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != geteuid() && geteuid() != 0) continue;  // only root can give a folder away
    // For a link this removes the link itself and leaves real in place for the check after the
    // loop.
    fs::remove_all(store_);
    if (c.link) {
      ASSERT_EQ(symlink(real.c_str(), store_.c_str()), 0);
    } else {
      ASSERT_EQ(mkdir(store_.c_str(), 0700), 0);
      // mkdir's mode is reduced by the umask, so 0777 might arrive as 0755; chmod sets the exact
      // bits.
      ASSERT_EQ(chmod(store_.c_str(), c.mode), 0);
      // A group of -1 leaves the group as it is.
      ASSERT_EQ(chown(store_.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    }
    EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\Refused"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Refused"), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(store_ + "/keys.lock")) << "nothing is made in it";
  }
  // Nothing was written through the link either.
  EXPECT_TRUE(fs::is_empty(real));
  fs::remove_all(store_);
  ASSERT_EQ(mkdir(store_.c_str(), 0700), 0);
  // The counterpart to the refusals: a folder that already exists is accepted when only its owner
  // can write to it.
  ASSERT_EQ(chmod(store_.c_str(), 0755), 0);
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\Readable"), ERROR_SUCCESS) << "others may read it";
}

TEST_F(Registry, ASaveNeverWritesThroughALinkInTheStore) {
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\First"), ERROR_SUCCESS);
  const std::string victim = root_ + "/victim";
  { std::ofstream(victim) << "untouched"; }
  // A temporary name built from this process's id, planted as a link to a file outside the store.
  // A save that opened this name and followed the link would overwrite victim.
  const std::string temp = store_ + "/keys." + std::to_string(getpid()) + ".new";
  ASSERT_EQ(symlink(victim.c_str(), temp.c_str()), 0);
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\Second"), ERROR_SUCCESS);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\First"), ERROR_SUCCESS);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Second"), ERROR_SUCCESS);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  // Renaming the planted link over keys would leave keys itself as a link to victim, so the file
  // type is checked as well as the content.
  EXPECT_FALSE(fs::is_symlink(store_ + "/keys"));
}

// What saves of killed writers leave behind: their temporary files.
std::vector<std::string> leftovers_of_killed_saves(const std::string& store, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    exit_status_of(pid);  // gone: its id names a writer that no longer exists
    paths.push_back(store + "/keys." + std::to_string(pid) + ".new");
    std::ofstream(paths.back()) << "HKEY_CURRENT_USER\\Software\\Half";
  }
  return paths;
}

TEST_F(Registry, TemporaryFilesOfKilledSavesAreRemovedByTheNextChange) {
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\First"), ERROR_SUCCESS);
  const auto leftovers = leftovers_of_killed_saves(store_, 5);
  const std::string others[] = {store_ + "/keys.12x.new", store_ + "/keys.new", store_ + "/notes.1.new"};
  for (const auto& other : others) std::ofstream(other) << "not ours";
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\First"), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(leftovers.front())) << "a reader changes nothing";

  EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\Second"), ERROR_SUCCESS);
  for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& other : others) EXPECT_TRUE(fs::exists(other)) << other;
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Half"), ERROR_FILE_NOT_FOUND) << "a half save is never read";
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\First"), ERROR_SUCCESS);
}

TEST_F(Registry, WritersKilledMidSaveLeaveNoFilesBehind) {
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\Base"), ERROR_SUCCESS);
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; ++i) create(HKEY_CURRENT_USER, (u"Software\\Busy" + std::u16string(1, char16_t(u'a' + i % 26))).c_str());
    }
    usleep(static_cast<useconds_t>(500 + round * 97 % 3000));
    kill(pid, SIGKILL);
    exit_status_of(pid);
  }
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\After"), ERROR_SUCCESS);
  size_t temporaries = 0;
  for (const auto& entry : fs::directory_iterator(store_)) temporaries += entry.path().extension() == ".new";
  EXPECT_EQ(temporaries, 0u);
  EXPECT_EQ(open(HKEY_CURRENT_USER, u"Software\\Base"), ERROR_SUCCESS);
}

TEST_F(Registry, TheStoreLivesInTheUsersConfigurationUnlessMoved) {
  unsetenv("CEPLAT_REGISTRY_DIR");
  // Not created here, so the call has to make this folder as well as ceplat inside it.
  const std::string config = root_ + "/config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"Software\\Placed"), ERROR_SUCCESS);
  // Cleared before the checks, which use only the path, because TearDown does not reset this
  // variable and later tests would inherit it.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(fs::exists(config + "/ceplat/keys"));
  // The mask keeps just the nine permission bits; the result must be exactly 0700, with nothing
  // for group or others.
  EXPECT_EQ(fs::status(config + "/ceplat").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
