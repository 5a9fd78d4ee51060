// The read-only requests, describe and screenshot: what their wire form admits, the answer's bound, and
// what a real peer answers.
#include "peer_process.h"
#include "remote_message_policy.h"
#include "wire_format.h"
#include "window_sockets.h"

#include <window_dump.h>

#include <ce_internal/remote_describe.h>
#include <ce_internal/remote_screenshot.h>
#include <ce_internal/window_description.h>
#include <ce_internal/window_manager.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using ce::ipc::reply;
using ce::ipc::reply_status;
using ce::ipc::request;
using ce::ipc::request_kind;

const request_kind read_only_kinds[] = {request_kind::describe, request_kind::screenshot};

request read_only_request(request_kind kind = request_kind::describe) {
  request r;
  r.kind = kind;
  return r;
}

bool decodes(const request& r) {
  const std::vector<BYTE> bytes = ce::ipc::encode_request(r);
  request out;
  return ce::ipc::decode_request(bytes.data(), bytes.size(), out) && out.kind == r.kind;
}

TEST(DescribeWire, TheRequestCarriesNothingButItsKind) {
  for (const request_kind kind : read_only_kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_TRUE(decodes(read_only_request(kind)));
    request with_window = read_only_request(kind);
    with_window.hwnd = reinterpret_cast<HWND>(0x1234500000002);
    request with_message = read_only_request(kind);
    with_message.msg = CEM_DESCRIBE_STATE;
    request with_parameter = read_only_request(kind);
    with_parameter.wParam = 1;
    request with_pointer = read_only_request(kind);
    with_pointer.lParam = 0x7fff0000;
    request with_data = read_only_request(kind);
    with_data.copy_data = {'/', 't', 'm', 'p'};
    for (const request* bad : {&with_window, &with_message, &with_parameter, &with_pointer, &with_data}) {
      EXPECT_FALSE(decodes(*bad));
    }
  }
}

TEST(DescribeWire, AnswersCarryTheirTextUpToTheBound) {
  reply r;
  r.text = "window hwnd=0x2 text=\"\\x00\"\n";
  std::vector<BYTE> bytes = ce::ipc::encode_reply(r);
  reply back;
  ASSERT_TRUE(ce::ipc::decode_reply(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.text, r.text);
  EXPECT_EQ(back.status, reply_status::done);

  r.text.assign(ce::ipc::max_reply_text_bytes + 10, 'x');
  bytes = ce::ipc::encode_reply(r);
  EXPECT_EQ(bytes.size(), ce::ipc::max_reply_bytes());
  ASSERT_TRUE(ce::ipc::decode_reply(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.text.size(), ce::ipc::max_reply_text_bytes);

  bytes.push_back('x');  // more than any answer holds
  EXPECT_FALSE(ce::ipc::decode_reply(bytes.data(), bytes.size(), back));
  EXPECT_FALSE(ce::ipc::decode_reply(bytes.data(), 15, back));
}

// The describer's message hands a pointer to a string: no other process may deliver it, sent or posted.
TEST(DescribePolicy, TheDescribeMessageNeverCrossesProcesses) {
  for (const bool posted : {false, true}) {
    LPARAM lParam = 0;
    EXPECT_FALSE(ce::ipc::accept_remote_message(CEM_DESCRIBE_STATE, posted, &lParam));
  }
  for (const UINT tap : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    LPARAM lParam = MAKELPARAM(3, 4);
    EXPECT_TRUE(ce::ipc::accept_remote_message(tap, true, &lParam));
    EXPECT_EQ(lParam, MAKELPARAM(3, 4));
  }
}

HWND find_eventually(const char16_t* title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    if (const HWND h = FindWindowW(nullptr, title)) return h;
    if (std::chrono::steady_clock::now() > deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(DescribeRemote, ReadsAnotherProcesssTreeAndNothingElse) {
  peer_process peer("Described peer");
  ASSERT_NE(peer.wait_for_line("hwnd"), "");
  const HWND hwnd = find_eventually(u"Described peer");
  ASSERT_NE(hwnd, nullptr);

  std::string text;
  ASSERT_TRUE(ce::internal::describe_remote(hwnd, &text));
  const window_dump::tree t = window_dump::parse(text);
  ASSERT_TRUE(t.ok()) << t.error << "\n" << text;
  const window_dump::node* w = window_dump::find_window(t, window_dump::with_text("Described peer"));
  ASSERT_NE(w, nullptr) << text;
  EXPECT_EQ(w->number("hwnd"), static_cast<long long>(reinterpret_cast<uintptr_t>(hwnd)));
  // Looking changes nothing: the peer's window got no message from it.
  EXPECT_TRUE(peer.pending_lines().empty());

  // This process's own windows are not asked for through the socket.
  std::string untouched = "kept";
  EXPECT_FALSE(ce::internal::describe_remote(nullptr, &untouched));
  EXPECT_EQ(untouched, "kept");
}

// Big-endian 32-bit number at data[at].
unsigned long be32(const std::vector<unsigned char>& data, size_t at) {
  return static_cast<unsigned long>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
}

TEST(ScreenshotRemote, ReadsAnotherProcesssWholeScreenAsPng) {
  peer_process peer("Photographed peer");
  ASSERT_NE(peer.wait_for_line("hwnd"), "");
  const HWND hwnd = find_eventually(u"Photographed peer");
  ASSERT_NE(hwnd, nullptr);

  std::vector<unsigned char> png;
  ASSERT_TRUE(ce::internal::screenshot_remote(hwnd, &png));
  const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(png.size(), 24u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  EXPECT_EQ(be32(png, 16), static_cast<unsigned long>(screen.width));
  EXPECT_EQ(be32(png, 20), static_cast<unsigned long>(screen.height));
  EXPECT_TRUE(peer.pending_lines().empty());  // looking sent the peer's windows nothing

  std::vector<unsigned char> untouched{1, 2, 3};
  EXPECT_FALSE(ce::internal::screenshot_remote(nullptr, &untouched));
  EXPECT_EQ(untouched, (std::vector<unsigned char>{1, 2, 3}));
}

// A read-only request that names anything is malformed: the peer closes without an answer.
TEST(DescribeRemote, AMalformedReadOnlyRequestGetsNoAnswer) {
  peer_process peer("Strictly described");
  ASSERT_NE(peer.wait_for_line("hwnd"), "");
  ASSERT_NE(find_eventually(u"Strictly described"), nullptr);
  for (const request_kind kind : read_only_kinds) {
    request bad = read_only_request(kind);
    bad.wParam = reinterpret_cast<WPARAM>(&bad);
    const int fd = ce::ipc::connect_window_socket(peer.pid());
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> answer;
    EXPECT_FALSE(ce::ipc::exchange(fd, ce::ipc::encode_request(bad), answer, ce::ipc::max_reply_bytes(), 10000));
    close(fd);
  }
  std::string text;
  EXPECT_TRUE(ce::internal::describe_remote(FindWindowW(nullptr, u"Strictly described"), &text));
}

}  // namespace
