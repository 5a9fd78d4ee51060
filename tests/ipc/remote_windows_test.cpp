// Windows of other processes: find, post, send, WM_COPYDATA, foreground, dead peers and hostile peers.
#include <test_window_class.h>
#include "peer_process.h"
#include "test_environment.h"
#include "wire_format.h"

#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/utf.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using ce::ipc::request;
using ce::ipc::request_kind;

HWND find_eventually(const std::u16string& title, int timeout_ms = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (const HWND h = FindWindowW(nullptr, title.c_str())) return h;
    if (std::chrono::steady_clock::now() > deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string socket_path(pid_t pid) { return test_socket_dir() + "/win-" + std::to_string(pid) + ".sock"; }

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Gives a connected socket that the caller must close, or -1. With SOCK_SEQPACKET each send
// arrives as one message, so a test can hand the receiver exactly one request, whole or broken.
int raw_connect(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the other end closes the connection (without answering) within the timeout.
bool closed_without_answer(int fd, int timeout_ms = 10000) {
  pollfd p{fd, POLLIN, 0};
  // poll also wakes when the other end hangs up, so the read below tells the cases apart: one byte
  // is an answer, zero bytes a close.
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char c;
  const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno == ECONNRESET);  // a reset: the receiver dropped it unread
}

// Owns one peer and its window. A test calls start first, with a title of its own, because windows
// are found by title; peer_, hwnd_ and title_ are not usable before that.
class RemoteWindows : public ::testing::Test {
 protected:
  void start(const std::u16string& title) {
    peer_ = std::make_unique<peer_process>(ce::internal::utf16_to_utf8(title));
    // The peer prints this line once its window exists. Taking it also drops any lines printed
    // while the window was created, so they do not turn up in a later check.
    ASSERT_NE(peer_->wait_for_line("hwnd"), "");
    hwnd_ = find_eventually(title);
    ASSERT_NE(hwnd_, nullptr);
    title_ = title;
  }
  // A posted WM_NULL arrives after everything sent or posted before it: what came before is then in.
  std::vector<std::string> lines_up_to_marker() {
    EXPECT_TRUE(PostMessageW(hwnd_, WM_NULL, 0x77, 0));
    std::vector<std::string> lines;
    // The marker is reported as "msg 0 77 0", WM_NULL being 0. The empty prefix takes the next
    // line of any kind, and an empty line means the timeout passed or the peer closed its output.
    for (std::string line; (line = peer_->wait_for_line("")) != "msg 0 77 0";) {
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }

  std::unique_ptr<peer_process> peer_;
  HWND hwnd_ = nullptr;
  std::u16string title_;
};

TEST_F(RemoteWindows, FindsPostsAndSendsAcrossProcesses) {
  start(u"Peer find post send");
  EXPECT_EQ(ce::internal::hwnd_pid(hwnd_), static_cast<DWORD>(peer_->pid()));
  EXPECT_TRUE(IsWindow(hwnd_));
  EXPECT_FALSE(IsWindow(ce::internal::make_hwnd(peer_->pid(), 4000)));
  EXPECT_EQ(FindWindowW(nullptr, u"peer find post send"), nullptr) << "titles compare with case";

  // The peer prints these values in hexadecimal, so WM_KEYDOWN shows as 100. It answers a command
  // with the id plus 1000, hence 1007 for 7 below.
  EXPECT_TRUE(PostMessageW(hwnd_, WM_KEYDOWN, 0x41, 0x1E0001));
  EXPECT_EQ(peer_->wait_for_line("msg 100"), "msg 100 41 1e0001");
  EXPECT_EQ(SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(7, 0), 0), 1007);
  EXPECT_EQ(peer_->wait_for_line("command"), "command 7");
  EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(hwnd_) | 1), WM_COMMAND, 8, 0), 1008)
      << "the handle's lowest bit is ignored";
}

TEST_F(RemoteWindows, CopyDataArrivesAsACopyEndedByTwoZeroBytes) {
  start(u"Peer copy data");
  static WCHAR abc[] = u"abc";
  static WCHAR empty[] = u"";
  static BYTE odd[] = {'a', 0, 'b'};  // "ab" cut inside its last character
  // Sizes are in bytes: "abc" takes 6, or 8 with its terminator. zeros=1 says that the two bytes
  // just past the sent size are zero at the receiver, which ends the text even when the sender
  // left the terminator out.
  struct copy_case {
    const char* name;
    bool with_record;
    COPYDATASTRUCT cds;
    LRESULT result;
    const char* report;
  } cases[] = {
      {"text", true, {0, 8, abc}, 8, "copydata dw=0 cb=8 text=abc zeros=1"},
      {"cut text, no terminator sent", true, {5, 6, abc}, 6, "copydata dw=5 cb=6 text=abc zeros=1"},
      {"empty text", true, {0, 2, empty}, 2, "copydata dw=0 cb=2 text= zeros=1"},
      {"odd size", true, {0, 3, odd}, 3, "copydata dw=0 cb=3 text=ab zeros=1"},
      {"no data", true, {9, 0, nullptr}, 0, "copydata dw=9 cb=0 data=null"},
      {"no record", false, {}, 0, "copydata none"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SendMessageW(hwnd_, WM_COPYDATA, 0, c.with_record ? reinterpret_cast<LPARAM>(&c.cds) : 0), c.result);
    EXPECT_EQ(peer_->wait_for_line("copydata"), c.report);
  }
}

TEST_F(RemoteWindows, CopyDataBeyondTheCapIsNotSent) {
  start(u"Peer copy cap");
  // 65538 bytes, two over the cap of 65536.
  std::vector<BYTE> big(64 * 1024 + 2, 'x');
  COPYDATASTRUCT cds{0, static_cast<DWORD>(big.size()), big.data()};
  EXPECT_EQ(SendMessageW(hwnd_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
  std::vector<BYTE> at_cap(64 * 1024, 0);
  cds = COPYDATASTRUCT{0, static_cast<DWORD>(at_cap.size()), at_cap.data()};
  EXPECT_EQ(SendMessageW(hwnd_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 64 * 1024);
  // Had the larger block been delivered, its line with cb=65538 would come first and fail this
  // check. The text is empty because the block is all zeros.
  EXPECT_EQ(peer_->wait_for_line("copydata"), "copydata dw=0 cb=65536 text= zeros=1");
}

TEST_F(RemoteWindows, OnlyMessagesWithPlainValuesCross) {
  start(u"Peer message policy");
  // delivered is the line expected once from the post and once from the send, or null when nothing
  // may arrive.
  struct message_case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* delivered;  // null: refused
  } cases[] = {
      {WM_CHAR, 'a', 1, "msg 102 61 1"},
      {WM_HIBERNATE, 0, 0, "msg 3ff 0 0"},
      {WM_SYSCOMMAND, 0x1230, 0, "msg 112 1230 0"},  // a command that the default processing ignores
      {WM_SETTINGCHANGE, 0xE0, 0x1234, "msg 1a e0 0"},  // a string pointer in lParam does not survive
      {WM_SETTEXT, 0, 0x1234, nullptr},
      {WM_TIMER, 1, 0x1234, nullptr},  // lParam would be a procedure of the sender
      {WM_USER + 1, 1, 2, nullptr},
      {0xC123, 1, 2, nullptr},  // a registered message
      {WM_COPYDATA, 0, 0, nullptr},  // posting would leave the receiver a dangling copy
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msg);
    SetLastError(0);
    EXPECT_EQ(PostMessageW(hwnd_, c.msg, c.wParam, c.lParam), c.delivered ? TRUE : FALSE);
    if (!c.delivered) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // A sent WM_COPYDATA is allowed and would be reported as "copydata none", so for it only the
    // post is tried.
    if (c.msg != WM_COPYDATA) SendMessageW(hwnd_, c.msg, c.wParam, c.lParam);
    const auto lines = lines_up_to_marker();
    if (c.delivered) {
      EXPECT_EQ(lines, (std::vector<std::string>{c.delivered, c.delivered}));
    } else {
      EXPECT_TRUE(lines.empty()) << lines.front();
    }
  }
}

TEST_F(RemoteWindows, SetForegroundActivatesThePeersWindow) {
  start(u"Peer foreground");
  SendMessageW(hwnd_, WM_COMMAND, 50, 0);  // a second window takes the activation
  ASSERT_EQ(peer_->wait_for_line("activate 0"), "activate 0 Peer foreground");
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(hwnd_) | 1)));
  // The longer prefix skips "activate 1 second", which the second window may have reported in
  // between.
  EXPECT_EQ(peer_->wait_for_line("activate 1 Peer"), "activate 1 Peer foreground");
}

TEST_F(RemoteWindows, APeerThatDiesDuringASendEndsTheSend) {
  start(u"Peer dies");
  SetLastError(0);
  EXPECT_EQ(SendMessageW(hwnd_, WM_COMMAND, 99, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(peer_->wait_exit(), 3);
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_FALSE(PostMessageW(hwnd_, WM_NULL, 0, 0));
  EXPECT_EQ(FindWindowW(nullptr, title_.c_str()), nullptr);
  // A peer that leaves through _exit runs no exit handlers or destructors, so its socket file
  // stays until another process clears it away.
  EXPECT_FALSE(exists(socket_path(peer_->pid()))) << "the dead peer's socket is removed";
}

TEST_F(RemoteWindows, APeerThatEndsNormallyTakesItsSocketAlong) {
  start(u"Peer ends");
  ASSERT_TRUE(exists(socket_path(peer_->pid())));
  EXPECT_TRUE(PostMessageW(hwnd_, WM_CLOSE, 0, 0));
  EXPECT_EQ(peer_->wait_exit(), 0);
  EXPECT_FALSE(exists(socket_path(peer_->pid())));
}

LRESULT CALLBACK command_answer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return msg == WM_COMMAND ? LOWORD(wParam) + 1000 : DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST_F(RemoteWindows, TwoProcessesThatSendToEachOtherDoNotDeadlock) {
  start(u"Peer sends back");
  test_window_class(u"MutualSender", command_answer);
  const HWND ours = CreateWindowExW(0, u"MutualSender", u"Mutual sender", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(ours, nullptr);
  // Our window's thread waits for the peer, which meanwhile sends to our window and needs its answer.
  EXPECT_EQ(SendMessageW(hwnd_, WM_COMMAND, 60, 0), 1062);
  DestroyWindow(ours);
}

TEST(RemoteWindowSockets, StaleSocketsAreRemovedAndOtherNamesIgnored) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  // The search runs for its side effect: the directory has to exist before bind can create files
  // in it.
  FindWindowW(nullptr, u"prepares the socket directory");
  const std::string stale = socket_path(dead);
  // "x1" is not a process number, so nobody's death can be concluded from this name and the file
  // must stay.
  const std::string other = test_socket_dir() + "/win-x1.sock";
  for (const std::string& path : {stale, other}) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    close(fd);  // the file stays, with nobody listening
  }
  EXPECT_EQ(FindWindowW(nullptr, u"no such window"), nullptr);
  EXPECT_FALSE(exists(stale));
  EXPECT_TRUE(exists(other));
  unlink(other.c_str());
}

std::vector<BYTE> valid_find(const std::u16string& title) {
  request r;
  r.kind = request_kind::find_window;
  r.title = title;
  return ce::ipc::encode_request(r);
}

template <typename T>
std::vector<BYTE> with_field(std::vector<BYTE> bytes, size_t offset, T value) {
  // memcpy allows any offset, aligned or not, but offset plus the size of T must lie within bytes.
  // The copy taken by value leaves the caller's request unchanged.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

TEST_F(RemoteWindows, MalformedRequestsAreDroppedAndTheReceiverGoesOn) {
  start(u"Peer malformed");
  const std::vector<BYTE> find = valid_find(u"Peer malformed");
  request post;
  post.kind = request_kind::post_message;
  post.hwnd = hwnd_;
  post.msg = WM_NULL;
  const std::vector<BYTE> valid_post = ce::ipc::encode_request(post);
  // Field offsets of the request header: magic 0, kind 4, flags 20, payload size 48, reserved 52.
  struct bad_case {
    const char* name;
    // The odd title case cuts the last byte and declares find.size() - 57, which is the whole less
    // a 56-byte header (reserved at 52 plus 4) and the cut byte, so size and payload agree and
    // only the oddness is wrong. The title with a zero needs its length of 14 stated, since the
    // constructor would otherwise stop at the zero.
    std::vector<BYTE> bytes;
  } cases[] = {
      {"empty", {}},
      {"shorter than a header", std::vector<BYTE>(find.begin(), find.begin() + 3)},
      {"wrong magic", with_field<uint32_t>(find, 0, 0x12345678)},
      {"unknown kind", with_field<uint32_t>(find, 4, 9)},
      {"truncated payload", std::vector<BYTE>(find.begin(), find.end() - 2)},
      {"payload longer than declared", [&] { auto b = find; b.push_back(0); b.push_back(0); return b; }()},
      {"odd title size", with_field<uint32_t>(std::vector<BYTE>(find.begin(), find.end() - 1), 48,
                                              static_cast<uint32_t>(find.size() - 57))},
      {"copy data on a post", with_field<uint32_t>(valid_post, 20, 1)},
      {"reserved field set", with_field<uint32_t>(find, 52, 1)},
      {"title with a zero inside", valid_find(std::u16string(u"Peer\0malformed", 14))},
      {"oversized", std::vector<BYTE>(ce::ipc::max_request_bytes() + 16, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = raw_connect(socket_path(peer_->pid()));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, c.bytes.data(), c.bytes.size(), 0), static_cast<ssize_t>(c.bytes.size()));
    EXPECT_TRUE(closed_without_answer(fd));
    close(fd);
    // Each bad request is followed by a good search, so a receiver that stops answering is tied to
    // the case that caused it.
    EXPECT_EQ(FindWindowW(nullptr, title_.c_str()), hwnd_);
  }
  EXPECT_EQ(lines_up_to_marker(), std::vector<std::string>{}) << "nothing malformed was delivered";
}

TEST_F(RemoteWindows, IdleAndHalfOpenConnectionsDoNotBlockTheReceiver) {
  start(u"Peer idle");
  std::vector<int> idle;
  // These connections send nothing. There are enough of them to pass the receiver's cap, so the
  // first one opened must be closed, as checked further down.
  for (int i = 0; i < 40; ++i) idle.push_back(raw_connect(socket_path(peer_->pid())));
  const int half_open = raw_connect(socket_path(peer_->pid()));
  // SHUT_WR ends this side's sending while it could still receive, so the receiver sees the end of
  // input before any request.
  shutdown(half_open, SHUT_WR);
  // A request whose answer is never read.
  const int deaf = raw_connect(socket_path(peer_->pid()));
  const auto find = valid_find(title_);
  send(deaf, find.data(), find.size(), 0);

  // With 42 connections opened (40 idle, one half open, one deaf), a search and a send must still
  // be answered; the send gives 5 + 1000.
  EXPECT_EQ(FindWindowW(nullptr, title_.c_str()), hwnd_);
  EXPECT_EQ(SendMessageW(hwnd_, WM_COMMAND, 5, 0), 1005);
  EXPECT_TRUE(closed_without_answer(idle.front())) << "beyond the cap the oldest connection goes";
  for (const int fd : idle) close(fd);
  close(half_open);
  close(deaf);
}

TEST_F(RemoteWindows, PeersOfAnotherUserAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  start(u"Peer other user");
  // Let the other user reach the socket, so that only the receiver's own check stands in the way.
  chmod(test_runtime_root().c_str(), 0711);
  chmod(test_socket_dir().c_str(), 0711);
  const std::string path = socket_path(peer_->pid());
  chmod(path.c_str(), 0777);
  const auto find = valid_find(title_);
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, since after setuid the process no longer has the right to change it.
    // Exit codes tell the failures apart: 10 no change of user, 11 no connection, 12 answered or
    // left open.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    const int fd = raw_connect(path);
    if (fd < 0) _exit(11);
    if (send(fd, find.data(), find.size(), 0) != static_cast<ssize_t>(find.size())) _exit(0);  // refused at once
    _exit(closed_without_answer(fd) ? 0 : 12);
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(test_socket_dir().c_str(), 0700);
  chmod(test_runtime_root().c_str(), 0700);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FindWindowW(nullptr, title_.c_str()), hwnd_);
}

}  // namespace
