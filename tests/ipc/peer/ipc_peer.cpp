// A process with one top-level window, for the tests between processes.
// Usage: ipc_peer TITLE. Reports what its window receives on standard output, one line per message.
#include <child_report.h>
#include <ce_internal/utf.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// WM_COMMAND with this id ends the process while the message is being handled.
constexpr WORD die_command = 99;
// WM_COMMAND with this id opens a second window, which takes the activation from the first.
constexpr WORD second_window_command = 50;
// WM_COMMAND with this id sends WM_COMMAND 61 to the window "Mutual sender" and answers its result + 1.
constexpr WORD send_back_command = 60;

LRESULT copy_data(const COPYDATASTRUCT* cds) {
  if (!cds) {
    report("copydata none");
    return 0;
  }
  if (!cds->lpData) {
    report("copydata dw=%lu cb=%u data=null", static_cast<unsigned long>(cds->dwData), cds->cbData);
    return 0;
  }
  const auto* bytes = static_cast<const BYTE*>(cds->lpData);
  const std::u16string text(static_cast<const WCHAR*>(cds->lpData));  // relies on the terminating zeros
  report("copydata dw=%lu cb=%u text=%s zeros=%d", static_cast<unsigned long>(cds->dwData), cds->cbData,
         ce::internal::utf16_to_utf8(text).c_str(), bytes[cds->cbData] == 0 && bytes[cds->cbData + 1] == 0);
  return cds->cbData;
}

bool watched(UINT msg) {
  switch (msg) {
    case WM_NULL:
    case WM_SETTEXT:
    case WM_SETTINGCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCOMMAND:
    case WM_TIMER:
    case WM_HIBERNATE:
      return true;
    default:
      return msg >= WM_USER;
  }
}

std::string title_of(HWND hwnd) {
  WCHAR text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return ce::internal::utf16_to_utf8(text);
}

HWND open_window(const std::u16string& title);

LRESULT CALLBACK peer_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA:
      return copy_data(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_COMMAND:
      report("command %u", LOWORD(wParam));
      if (LOWORD(wParam) == die_command) _exit(3);
      if (LOWORD(wParam) == second_window_command) open_window(u"second");
      if (LOWORD(wParam) == send_back_command) {
        return SendMessageW(FindWindowW(nullptr, u"Mutual sender"), WM_COMMAND, 61, 0) + 1;
      }
      return LOWORD(wParam) + 1000;
    case WM_ACTIVATE:
      report("activate %u %s", LOWORD(wParam), title_of(hwnd).c_str());
      return 0;
    case WM_CLOSE:
      report("close");
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (title_of(hwnd) != "second") PostQuitMessage(0);
      return 0;
    default:
      if (watched(msg)) report("msg %x %lx %lx", msg, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

HWND open_window(const std::u16string& title) {
  return CreateWindowExW(0, u"IpcPeer", title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::u16string title = ce::internal::utf8_to_utf16(argv[1]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = peer_procedure;
  wc.lpszClassName = u"IpcPeer";
  RegisterClassW(&wc);
  const HWND hwnd = open_window(title);
  if (!hwnd) return 1;
  report("hwnd %llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  return 0;
}
