// ce_wintool against a window of this test process, which answers while the tool runs.
#include "spawned_program.h"

#include <window_dump.h>

#include <ce_internal/remote_describe.h>
#include <ce_internal/utf.h>
#include <ce_internal/window_description.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Appended to by target_procedure and read by the test. No lock is needed, because the window's
// messages are dispatched on the thread that created it, which is also the thread that runs the
// test.
std::vector<std::string>& received() {
  static std::vector<std::string> lines;
  return lines;
}

LRESULT CALLBACK target_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  char line[128];
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      std::snprintf(line, sizeof line, "%s %lx", msg == WM_KEYDOWN ? "keydown" : "keyup", static_cast<unsigned long>(wParam));
      received().push_back(line);
      return 0;
    case WM_COMMAND:
      return LOWORD(wParam) + 1000;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      received().push_back("copydata " + ce::internal::utf16_to_utf8(static_cast<const WCHAR*>(cds->lpData)));
      return cds->cbData;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

// Stands in for a menu bar: describes two soft keys and an input-panel button, records the taps it gets.
LRESULT CALLBACK bar_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  char line[128];
  switch (msg) {
    case CEM_DESCRIBE_STATE: {
      const std::string indent(2 * lParam, ' ');
      *reinterpret_cast<std::string*>(wParam) +=
          indent + "button index=0 command=59280 text=\"Done\" rect=10,294,50,320 enabled=1 pressed=0\n" + indent +
          "button index=1 command=59281 text=\"Cancel\" rect=190,294,230,320 enabled=1 pressed=0\n" + indent +
          "sip_button rect=100,300,140,320 pressed=0 panel=0\n";
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      std::snprintf(line, sizeof line, "%s %lx %d,%d", msg == WM_LBUTTONDOWN ? "down" : "up",
                    static_cast<unsigned long>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      received().push_back(line);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

// A window of a class of its own (registered by the first call that names it).
HWND make_window(const char16_t* cls, WNDPROC proc, const char16_t* title, DWORD style, RECT r, HWND owner) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassW(&wc);
  return CreateWindowExW(0, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr,
                         nullptr, nullptr);
}

struct tool_result {
  int status;
  std::string output;
};

// Runs the tool while this thread keeps answering its window's messages.
tool_result run_tool(const std::vector<std::string>& args) {
  const spawned_program tool = spawn_program(CE_WINTOOL, args);
  int status = 0;
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The output is read as it comes: a tool whose output fills the pipe would otherwise never end.
  while (waitpid(tool.pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    read_available(tool.output, output);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  read_available(tool.output, output);
  close(tool.output);
  return {exit_code(status), output};
}

// The process id in the name keeps test runs at the same time apart. The caller deletes the file.
std::string write_file(const std::string& name, const std::string& bytes) {
  const std::string path = "/tmp/wintool-" + std::to_string(getpid()) + "-" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

TEST(Wintool, ActsOnAnotherProcesssWindow) {
  const HWND hwnd = make_window(u"WintoolTarget", target_procedure, u"Wintool target", WS_POPUP | WS_VISIBLE,
                                RECT{0, 0, 50, 50}, nullptr);
  ASSERT_NE(hwnd, nullptr);
  const HWND bar = make_window(u"WintoolBar", bar_procedure, u"", WS_POPUP | WS_VISIBLE, RECT{0, 294, 240, 320}, hwnd);
  ASSERT_NE(bar, nullptr);
  const HWND lonely = make_window(u"WintoolLonely", DefWindowProcW, u"Without bar", WS_POPUP, RECT{0, 0, 5, 5}, nullptr);
  char handle[32];
  std::snprintf(handle, sizeof handle, "0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  const std::string me = std::to_string(getpid());
  const std::string garbage = write_file("garbage", "not a request");

  struct tool_case {
    std::vector<std::string> args;
    int status;
    std::string output;
    std::vector<std::string> received;
  } cases[] = {
      {{"find", "Wintool target"}, 0, handle, {}},
      {{"find", "Missing"}, 1, "", {}},
      {{"wait-window", "Wintool target", "1000"}, 0, handle, {}},
      {{"wait-window", "Missing", "30"}, 1, "", {}},
      {{"post", "Wintool target", "0x100", "0x41", "0"}, 0, "", {"keydown 41"}},
      {{"post", "Wintool target", "0xC123", "0", "0"}, 1, "", {}},  // refused: a registered message
      {{"send", "Wintool target", "0x111", "7", "0"}, 0, "1007\n", {}},
      {{"copydata", "Wintool target", "h\xC3\xA9"}, 0, "6\n", {"copydata h\xC3\xA9"}},
      {{"foreground", "Wintool target"}, 0, "", {}},
      {{"raw-socket", me, garbage}, 1, "closed\n", {}},
      {{"send", "Wintool target", "x", "0", "0"}, 2, "", {}},
      {{"send", "Wintool target", "0x3E0", "0", "0"}, 1, "", {}},  // the describer's own message stays inside
      {{"press-softkey", "Wintool target", "1"}, 0, "", {"down 1 30,13", "up 0 30,13"}},
      {{"press-softkey", "Wintool target", "2"}, 0, "", {"down 1 210,13", "up 0 210,13"}},
      {{"press-softkey", "Wintool target", "3"}, 2, "", {}},
      {{"press-softkey", "Without bar", "1"}, 1, "", {}},
      {{"press-softkey", "Missing", "1"}, 1, "", {}},
      {{"press-sip", "Wintool target"}, 0, "", {"down 1 120,16", "up 0 120,16"}},
      {{"key", "Wintool target", "F1"}, 0, "", {"keydown 70", "keyup 70"}},
      {{"key", "Wintool target", "F2"}, 0, "", {"keydown 71", "keyup 71"}},
      {{"key", "Wintool target", "DOWN"}, 0, "", {"keydown 28", "keyup 28"}},
      {{"key", "Wintool target", "0x41"}, 0, "", {"keydown 41", "keyup 41"}},
      {{"key", "Wintool target", "F13"}, 2, "", {}},
      {{"key", "Missing", "F1"}, 1, "", {}},
      {{"dump", "Missing"}, 1, "", {}},
      {{"screenshot", "Missing", "/nonexistent/never-written.png"}, 1, "", {}},
      {{"screenshot", "Wintool target"}, 2, "", {}},
      {{"unknown"}, 2, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    received().clear();
    const tool_result r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(received(), c.received);
  }
  unlink(garbage.c_str());
  DestroyWindow(lonely);
  DestroyWindow(bar);
  DestroyWindow(hwnd);
}

class WintoolDump : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = make_window(u"WintoolDumped", DefWindowProcW, u"Dumped \"target\"", WS_POPUP | WS_VISIBLE, RECT{1, 2, 30, 40},
                        nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override { DestroyWindow(hwnd_); }
  HWND hwnd_ = nullptr;
};

// The tool prints what describe_windows says in the answering process.
TEST_F(WintoolDump, PrintsTheTreeOfTheProcessThatOwnsTheWindow) {
  const tool_result r = run_tool({"dump", "Dumped \"target\""});
  ASSERT_EQ(r.status, 0);
  const window_dump::tree t = window_dump::parse(r.output);
  ASSERT_TRUE(t.ok()) << t.error << "\n" << r.output;
  EXPECT_FALSE(t.truncated);
  const window_dump::node* w = window_dump::find_window(t, window_dump::with_text("Dumped \"target\""));
  ASSERT_NE(w, nullptr) << r.output;
  EXPECT_EQ(w->text("class"), "WintoolDumped");
  EXPECT_EQ(w->number("hwnd"), static_cast<long long>(reinterpret_cast<uintptr_t>(hwnd_)));
  EXPECT_TRUE((w->rect_of("rect") == window_dump::rect{1, 2, 30, 40}));
  EXPECT_EQ(r.output, ce::internal::describe_windows());
}

// The file gets the answering process's frame, a PNG of the whole screen, and only once it is complete.
TEST_F(WintoolDump, ScreenshotWritesTheScreenOfTheProcessThatOwnsTheWindow) {
  const std::string path = "/tmp/wintool-" + std::to_string(getpid()) + "-screen.png";
  const tool_result r = run_tool({"screenshot", "Dumped \"target\"", path});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  EXPECT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 12, 4), "IHDR");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  unlink(path.c_str());
}

// One answer carries a bounded text: a longer tree arrives cut at a line, saying so on its last line.
TEST_F(WintoolDump, ALongTreeArrivesCutAndSaysSo) {
  const std::u16string long_text(ce::internal::max_remote_description_bytes / 3, u'b');
  std::vector<HWND> big;
  for (int i = 0; i < 4; ++i)
    big.push_back(make_window(u"WintoolBig", DefWindowProcW, long_text.c_str(), WS_POPUP, RECT{0, 0, 1, 1}, nullptr));
  const tool_result r = run_tool({"dump", "Dumped \"target\""});
  for (HWND h : big) DestroyWindow(h);
  ASSERT_EQ(r.status, 0);
  EXPECT_LE(r.output.size(), ce::internal::max_remote_description_bytes);
  const window_dump::tree t = window_dump::parse(r.output);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_TRUE(t.truncated);
  EXPECT_EQ(t.top_levels.back().number("limit"), static_cast<long long>(ce::internal::max_remote_description_bytes));
  EXPECT_GE(t.top_levels.size(), 3u);  // whole windows before the marker
}

}  // namespace
