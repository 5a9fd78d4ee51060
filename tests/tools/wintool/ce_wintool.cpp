// ce_wintool: acts on the windows of running programs from the command line, for end-to-end tests.
//   find TITLE                         prints the window's handle; exit 1 if there is none
//   wait-window TITLE TIMEOUT_MS       the same, waiting up to TIMEOUT_MS for the window to appear
//   post TITLE MSG WPARAM LPARAM       posts a message; exit 1 if it was not delivered
//   send TITLE MSG WPARAM LPARAM       sends a message and prints its result; exit 1 if it was not delivered
//   copydata TITLE TEXT                sends TEXT (UTF-16, with its terminator) as WM_COPYDATA, prints the result
//   foreground TITLE                   brings the window to the front; exit 1 on failure
//   raw-socket PID FILE                sends FILE's bytes as one request to PID's window socket and prints
//                                      the answer in hex, or "closed"; exit 1 when there was no answer
// Numbers may be written in decimal or as 0x... hexadecimal. Bad usage exits with 2.
#include "wire_format.h"
#include "window_sockets.h"

#include <ce_internal/utf.h>
#include <windows.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int usage_error = 2;

bool parse_number(const char* text, unsigned long long* out) {
  char* end = nullptr;
  errno = 0;
  *out = std::strtoull(text, &end, 0);
  return errno == 0 && end != text && *end == 0;
}

std::u16string wide(const char* text) { return ce::internal::utf8_to_utf16(text); }

HWND find(const char* title) { return FindWindowW(nullptr, wide(title).c_str()); }

int print_window(HWND hwnd) {
  if (!hwnd) return 1;
  std::printf("0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  return 0;
}

int wait_window(const char* title, const char* timeout) {
  unsigned long long ms = 0;
  if (!parse_number(timeout, &ms)) return usage_error;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (const HWND hwnd = find(title)) return print_window(hwnd);
    if (std::chrono::steady_clock::now() >= deadline) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int message(bool send, char** args) {
  unsigned long long msg = 0, wparam = 0, lparam = 0;
  if (!parse_number(args[1], &msg) || !parse_number(args[2], &wparam) || !parse_number(args[3], &lparam) ||
      msg > 0xFFFFFFFFull) {
    return usage_error;
  }
  const HWND hwnd = find(args[0]);
  if (!hwnd) return 1;
  if (!send) return PostMessageW(hwnd, static_cast<UINT>(msg), wparam, static_cast<LPARAM>(lparam)) ? 0 : 1;
  SetLastError(0);
  const LRESULT result = SendMessageW(hwnd, static_cast<UINT>(msg), wparam, static_cast<LPARAM>(lparam));
  if (result == 0 && GetLastError() != 0) return 1;
  std::printf("%lld\n", static_cast<long long>(result));
  return 0;
}

int copy_data(const char* title, const char* text) {
  const HWND hwnd = find(title);
  if (!hwnd) return 1;
  std::u16string data = wide(text);
  COPYDATASTRUCT cds{0, static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR)), data.data()};
  SetLastError(0);
  const LRESULT result = SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  if (result == 0 && GetLastError() != 0) return 1;
  std::printf("%lld\n", static_cast<long long>(result));
  return 0;
}

int foreground(const char* title) {
  const HWND hwnd = find(title);
  return hwnd && SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(hwnd) | 1)) ? 0 : 1;
}

int raw_socket(const char* pid_text, const char* file) {
  unsigned long long pid = 0;
  if (!parse_number(pid_text, &pid) || pid == 0 || pid > 0x7FFFFFFF) return usage_error;
  std::ifstream in(file, std::ios::binary);
  if (!in) return usage_error;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int fd = ce::ipc::connect_window_socket(static_cast<pid_t>(pid));
  if (fd < 0) {
    std::printf("unreachable\n");
    return 1;
  }
  std::vector<unsigned char> answer;
  const bool answered = ce::ipc::exchange(fd, bytes, answer, 4096, 5000);
  close(fd);
  if (!answered) {
    std::printf("closed\n");
    return 1;
  }
  for (const unsigned char b : answer) std::printf("%02x", b);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const int n = argc - 2;
  char** args = argv + 2;
  if (command == "find" && n == 1) return print_window(find(args[0]));
  if (command == "wait-window" && n == 2) return wait_window(args[0], args[1]);
  if (command == "post" && n == 4) return message(false, args);
  if (command == "send" && n == 4) return message(true, args);
  if (command == "copydata" && n == 2) return copy_data(args[0], args[1]);
  if (command == "foreground" && n == 1) return foreground(args[0]);
  if (command == "raw-socket" && n == 2) return raw_socket(args[0], args[1]);
  std::fprintf(stderr,
               "usage: ce_wintool find TITLE | wait-window TITLE TIMEOUT_MS | post TITLE MSG WPARAM LPARAM |\n"
               "       send TITLE MSG WPARAM LPARAM | copydata TITLE TEXT | foreground TITLE | raw-socket PID FILE\n");
  return usage_error;
}
