// A receiver at its descriptor limit and a receiver that is stopped: neither may cost the others time.
#include "peer_process.h"
#include "test_environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

HWND find_eventually(const char16_t* title) {
  for (int i = 0; i < 1000; ++i) {
    if (const HWND h = FindWindowW(nullptr, title)) return h;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return nullptr;
}

std::unique_ptr<peer_process> started_peer(const char* title) {
  auto peer = std::make_unique<peer_process>(title);
  EXPECT_NE(peer->wait_for_line("hwnd"), "");
  return peer;
}

// Processor time (user and system) that the process has used, in seconds.
double processor_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int open_descriptors(pid_t pid) {
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  int n = 0;
  while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

// The lowest descriptor number that the process does not use: a limit there leaves it none to open.
rlim_t lowest_free_descriptor(pid_t pid) {
  std::set<int> used;
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] != '.') used.insert(std::atoi(e->d_name));
  }
  closedir(d);
  rlim_t n = 0;
  while (used.count(static_cast<int>(n))) ++n;
  return n;
}

int idle_connection(pid_t pid) {
  const std::string path = test_socket_dir() + "/win-" + std::to_string(pid) + ".sock";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

TEST(HostilePeers, AReceiverOutOfDescriptorsNeitherSpinsNorStopsAnswering) {
  auto peer = started_peer("Peer at its limit");
  const HWND hwnd = find_eventually(u"Peer at its limit");
  ASSERT_NE(hwnd, nullptr);
  // Room for two more descriptors: idle connections then leave others waiting in the listen queue.
  const rlim_t room = static_cast<rlim_t>(open_descriptors(peer->pid()) + 2);
  const rlimit limit{room, room};
  ASSERT_EQ(prlimit(peer->pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
  std::vector<int> idle;
  for (int i = 0; i < 12; ++i) idle.push_back(idle_connection(peer->pid()));
  std::this_thread::sleep_for(milliseconds(200));  // time to take in what it can

  const double before = processor_seconds(peer->pid());
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_LT(processor_seconds(peer->pid()) - before, 0.5) << "a waiting connection that cannot be accepted must not spin the wait";

  EXPECT_EQ(FindWindowW(nullptr, u"Peer at its limit"), hwnd) << "an idle connection makes room for a question";
  EXPECT_TRUE(PostMessageW(hwnd, WM_COMMAND, 9, 0));
  EXPECT_EQ(peer->wait_for_line("command"), "command 9");
  for (const int fd : idle) close(fd);
}

// Whether the other end closes the connection without an answer within the timeout.
bool closed_without_answer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 10000) <= 0) return false;
  char c;
  const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

TEST(HostilePeers, AReceiverWithNoDescriptorToSpareClosesWhatItCannotTake) {
  auto peer = started_peer("Peer without room");
  ASSERT_NE(find_eventually(u"Peer without room"), nullptr);
  std::this_thread::sleep_for(milliseconds(200));  // the finds' connections are gone
  const rlim_t none_left = lowest_free_descriptor(peer->pid());
  const rlimit limit{none_left, none_left};
  ASSERT_EQ(prlimit(peer->pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
  std::vector<int> refused;
  for (int i = 0; i < 3; ++i) refused.push_back(idle_connection(peer->pid()));
  for (const int fd : refused) EXPECT_TRUE(closed_without_answer(fd));
  const double before = processor_seconds(peer->pid());
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_LT(processor_seconds(peer->pid()) - before, 0.5);
  for (const int fd : refused) close(fd);
}

TEST(HostilePeers, AStoppedPeerHoldsAFindUpOnlyBriefly) {
  auto stopped = started_peer("Peer stopped");
  auto awake = started_peer("Peer awake");
  const HWND awake_window = find_eventually(u"Peer awake");
  ASSERT_NE(awake_window, nullptr);
  ASSERT_NE(find_eventually(u"Peer stopped"), nullptr);
  ASSERT_EQ(kill(stopped->pid(), SIGSTOP), 0);

  EXPECT_EQ(FindWindowW(nullptr, u"Peer awake"), awake_window) << "the others are asked at the same time";
  // Asked again and again while a program waits for another's window: each round must stay short.
  for (int round = 0; round < 3; ++round) {
    const auto start = steady_clock::now();
    EXPECT_EQ(FindWindowW(nullptr, u"No such window"), nullptr);
    EXPECT_LT(std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count(), 1000) << "round " << round;
  }
  kill(stopped->pid(), SIGCONT);
}

}  // namespace
