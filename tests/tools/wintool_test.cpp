// ce_wintool against a window of this test process, which answers while the tool runs.
#include "spawned_program.h"

#include <ce_internal/utf.h>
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
      std::snprintf(line, sizeof line, "keydown %lx", static_cast<unsigned long>(wParam));
      received().push_back(line);
      return 0;
    case WM_COMMAND:
      // The added 1000 shows that the printed number was computed here: a send with wParam 7 makes
      // the tool print 1007.
      return LOWORD(wParam) + 1000;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The data is read up to its terminating zero, so the sender has to include one.
      received().push_back("copydata " + ce::internal::utf16_to_utf8(static_cast<const WCHAR*>(cds->lpData)));
      // The byte count goes back as the result. "hé" is two UTF-16 units and a zero, so the tool
      // prints 6.
      return cds->cbData;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

struct tool_result {
  int status;
  std::string output;
};

// Runs the tool while this thread keeps answering its window's messages.
tool_result run_tool(const std::vector<std::string>& args) {
  const spawned_program tool = spawn_program(CE_WINTOOL, args);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // WNOHANG returns 0 while the tool runs, which leaves this thread free to dispatch messages. A
  // blocking wait would hang on "send", whose answer has to come from this very thread.
  while (waitpid(tool.pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A posted message does not hold up the tool, so it may still be queued when the tool has ended.
  // Draining the queue once more records it before the caller compares.
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  return {exit_code(status), read_to_end(tool.output)};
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
  char runtime[] = "/tmp/wintool-test-XXXXXX";
  // mkdtemp fills in the X's in place, so runtime is also the path that remove_all deletes at the
  // end.
  setenv("XDG_RUNTIME_DIR", mkdtemp(runtime), 1);
  WNDCLASSW wc{};
  wc.lpfnWndProc = target_procedure;
  wc.lpszClassName = u"WintoolTarget";
  ASSERT_NE(RegisterClassW(&wc), 0);
  const HWND hwnd = CreateWindowExW(0, u"WintoolTarget", u"Wintool target", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  char handle[32];
  std::snprintf(handle, sizeof handle, "0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  const std::string me = std::to_string(getpid());
  const std::string garbage = write_file("garbage", "not a request");

  // One run of the tool for each row: status 0 is success, 1 a window not found or a request
  // refused, 2 arguments it cannot use, such as the number "x".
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
      {{"unknown"}, 2, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // Cleared for each row, so that a row sees just the messages its own run caused.
    received().clear();
    const tool_result r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(received(), c.received);
  }
  unlink(garbage.c_str());
  DestroyWindow(hwnd);
  std::filesystem::remove_all(runtime);
}

}  // namespace
