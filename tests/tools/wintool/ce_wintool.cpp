// ce_wintool: acts on the windows of running programs from the command line, for end-to-end tests.
//   find TITLE                         prints the window's handle; exit 1 if there is none
//   wait-window TITLE TIMEOUT_MS       the same, waiting up to TIMEOUT_MS for the window to appear
//   post TITLE MSG WPARAM LPARAM       posts a message; exit 1 if it was not delivered
//   send TITLE MSG WPARAM LPARAM       sends a message and prints its result; exit 1 if it was not delivered
//   copydata TITLE TEXT                sends TEXT (UTF-16, with its terminator) as WM_COPYDATA, prints the result
//   foreground TITLE                   brings the window to the front; exit 1 on failure
//   raw-socket PID FILE                sends FILE's bytes as one request to PID's window socket and prints
//                                      the answer in hex, or "closed"; exit 1 when there was no answer
//   dump TITLE                         prints the window tree of the process that owns the window
//   screenshot TITLE FILE              writes the screen of the process that owns the window to FILE (PNG)
//   press-softkey TITLE 1|2            taps the first or second soft key of the window's menu bar
//   press-sip TITLE                    taps the input-panel button of the window's menu bar
//   key TITLE KEY                      posts the key's WM_KEYDOWN and WM_KEYUP to the window; KEY is F1..F12,
//                                      UP, DOWN, LEFT, RIGHT, PRIOR, NEXT, HOME, END, RETURN, ESCAPE, TAB,
//                                      SPACE, a letter or digit, or a virtual-key number
// Numbers may be written in decimal or as 0x... hexadecimal. Bad usage exits with 2.
#include "wire_format.h"
#include "window_sockets.h"

#include <window_dump.h>

#include <ce_internal/remote_describe.h>
#include <ce_internal/remote_screenshot.h>
#include <ce_internal/utf.h>
#include <windows.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool describe(HWND hwnd, std::string* text) { return hwnd && ce::internal::describe_remote(hwnd, text); }

int dump(const char* title) {
  std::string text;
  if (!describe(find(title), &text)) return 1;
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// Written whole or not at all: the file appears under its name only once every byte is in it.
int screenshot(const char* title, const char* file) {
  const HWND hwnd = find(title);
  std::vector<unsigned char> png;
  if (!hwnd || !ce::internal::screenshot_remote(hwnd, &png)) return 1;
  const std::string partial = std::string(file) + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
      std::remove(partial.c_str());
      return 1;
    }
  }
  return std::rename(partial.c_str(), file) == 0 ? 0 : 1;
}

// A tap as the touch screen gives it: the left button goes down and up at the point's client coordinates.
bool tap(HWND hwnd, const window_dump::rect& window, const window_dump::rect& target) {
  constexpr WPARAM left_button = 0x0001;
  const LPARAM at = MAKELPARAM((target.left + target.right) / 2 - window.left, (target.top + target.bottom) / 2 - window.top);
  return PostMessageW(hwnd, WM_LBUTTONDOWN, left_button, at) && PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

HWND handle_of(const window_dump::node& w) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(w.number("hwnd", 0))); }

// Taps a line of the window's menu bar (the top-level window it owns that has soft-key buttons): the
// soft key of that index, or the input-panel button when index < 0.
int press_menu_bar(const char* title, long index) {
  const HWND owner = find(title);
  std::string text;
  if (!describe(owner, &text)) return 1;
  const window_dump::tree tree = window_dump::parse(text);
  const auto owner_value = static_cast<long long>(reinterpret_cast<uintptr_t>(owner));
  const window_dump::node* bar = window_dump::find_window(tree, [&](const window_dump::node& w) {
    return w.number("owner", 0) == owner_value && w.first("button") != nullptr;
  });
  if (!bar) return 1;
  const window_dump::node* target = index < 0 ? bar->first("sip_button") : nullptr;
  for (const window_dump::node* b : index < 0 ? std::vector<const window_dump::node*>() : bar->all("button"))
    if (b->number("index") == index) target = b;
  return target && tap(handle_of(*bar), bar->rect_of("rect"), target->rect_of("rect")) ? 0 : 1;
}

int press_softkey(const char* title, const char* which) {
  if (std::strcmp(which, "1") != 0 && std::strcmp(which, "2") != 0) return usage_error;
  return press_menu_bar(title, which[0] - '1');
}

// The virtual-key code of a key's name, or 0.
unsigned long long key_code(const std::string& name) {
  static const struct {
    const char* name;
    unsigned code;
  } named[] = {{"UP", VK_UP},       {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
               {"PRIOR", VK_PRIOR}, {"NEXT", VK_NEXT},     {"HOME", VK_HOME},     {"END", VK_END},
               {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},     {"SPACE", VK_SPACE}};
  for (const auto& k : named)
    if (name == k.name) return k.code;
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  unsigned long long n = 0;
  if (name.size() >= 2 && name[0] == 'F' && parse_number(name.c_str() + 1, &n) && n >= 1 && n <= 12) return VK_F1 + n - 1;
  return parse_number(name.c_str(), &n) && n > 0 && n < 0x100 ? n : 0;
}

int key(const char* title, const char* name) {
  const unsigned long long vk = key_code(name);
  if (!vk) return usage_error;
  const HWND hwnd = find(title);
  // lParam: a repeat count of 1; the key-up also has the previous-state and transition bits.
  if (!hwnd || !PostMessageW(hwnd, WM_KEYDOWN, vk, 1)) return 1;
  // A key that closes the window leaves nobody for its key-up: that is no failure of the press.
  PostMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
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
  if (command == "dump" && n == 1) return dump(args[0]);
  if (command == "screenshot" && n == 2) return screenshot(args[0], args[1]);
  if (command == "press-softkey" && n == 2) return press_softkey(args[0], args[1]);
  if (command == "press-sip" && n == 1) return press_menu_bar(args[0], -1);
  if (command == "key" && n == 2) return key(args[0], args[1]);
  std::fprintf(stderr,
               "usage: ce_wintool find TITLE | wait-window TITLE TIMEOUT_MS | post TITLE MSG WPARAM LPARAM |\n"
               "       send TITLE MSG WPARAM LPARAM | copydata TITLE TEXT | foreground TITLE | raw-socket PID FILE |\n"
               "       dump TITLE | screenshot TITLE FILE | press-softkey TITLE 1|2 | press-sip TITLE | key TITLE KEY\n");
  return usage_error;
}
