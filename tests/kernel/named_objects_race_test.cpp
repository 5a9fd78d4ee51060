// Several programs claiming and releasing one name as fast as they can: at no moment may two of them
// each have created the object (the single-instance check of a program rests on that). The programs
// are this test binary run again, each a process of its own with its own descriptors.
#include <ce_internal/runtime_dir.h>
#include <gtest/gtest.h>
#include <process_temp_dir.h>
#include <windows.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* shared_env = "CE_NAME_RACE_SHARED";
constexpr const char* runtime_env = "CE_NAME_RACE_RUNTIME";
constexpr int rounds = 400;
constexpr int workers = 4;

struct race_board {
  std::atomic<int> creators;    // processes that hold the object they created
  std::atomic<int> overlaps;    // times a creator found another one already there
  std::atomic<int> created;     // claims answered "created"
  std::atomic<int> opened;      // claims answered "already exists"
  std::atomic<int> failures;    // claims that gave no object
};

race_board* map_board(const std::string& path, bool create) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0), 0600);
  if (fd < 0) return nullptr;
  if (create && ftruncate(fd, sizeof(race_board)) != 0) {
    close(fd);
    return nullptr;
  }
  void* at = mmap(nullptr, sizeof(race_board), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return at == MAP_FAILED ? nullptr : static_cast<race_board*>(at);
}

void claim_and_release(race_board* board) {
  const HANDLE h = CreateMutexW(nullptr, FALSE, u"Orvantis race name");
  if (!h) {
    board->failures.fetch_add(1);
    return;
  }
  const bool created = GetLastError() == ERROR_SUCCESS;
  (created ? board->created : board->opened).fetch_add(1);
  if (created) {
    if (board->creators.fetch_add(1) != 0) board->overlaps.fetch_add(1);
    for (int spin = 0; spin < 200; ++spin) sched_yield();
    board->creators.fetch_sub(1);  // before the release, so that the next creator cannot be counted early
  }
  CloseHandle(h);
}

// Run only as one of the racing programs.
TEST(NamedObjectRace, Worker) {
  const char* shared = getenv(shared_env);
  const char* runtime = getenv(runtime_env);
  if (!shared || !runtime) GTEST_SKIP() << "only run by NamedObjectRace.OneCreatorAtATimeAcrossProcesses";
  setenv("XDG_RUNTIME_DIR", runtime, 1);  // the racing programs meet in the starter's namespace
  race_board* board = map_board(shared, false);
  ASSERT_NE(board, nullptr);
  for (int i = 0; i < rounds; ++i) claim_and_release(board);
}

pid_t start_worker(const std::string& shared, const std::string& runtime) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int quiet = open("/dev/null", O_WRONLY);  // the workers' own test reports would only be noise
  if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
  setenv(shared_env, shared.c_str(), 1);
  setenv(runtime_env, runtime.c_str(), 1);
  const char* argv[] = {"named_race_worker", "--gtest_filter=NamedObjectRace.Worker", nullptr};
  execv("/proc/self/exe", const_cast<char* const*>(argv));
  _exit(127);
}

TEST(NamedObjectRace, OneCreatorAtATimeAcrossProcesses) {
  const std::string& dir = ce::internal::runtime_dir();
  ASSERT_FALSE(dir.empty());
  const std::string runtime = dir.substr(0, dir.rfind('/'));  // the runtime directory is <this>/ceplat
  const std::string shared = process_temp_dir("named-race") + "/board";
  race_board* board = map_board(shared, true);
  ASSERT_NE(board, nullptr);
  std::vector<pid_t> pids;
  for (int i = 0; i < workers; ++i) pids.push_back(start_worker(shared, runtime));
  for (const pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(board->overlaps.load(), 0);
  EXPECT_EQ(board->failures.load(), 0);
  EXPECT_EQ(board->created.load() + board->opened.load(), workers * rounds);
  EXPECT_GT(board->created.load(), 0);
  std::printf("created %d, opened %d\n", board->created.load(), board->opened.load());
  munmap(board, sizeof(race_board));
}

}  // namespace
