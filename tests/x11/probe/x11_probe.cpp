// A process with one top-level window on the display CEPLAT_DISPLAY names, for the display tests.
// Its window (visible desktop, title "X11 probe") has a child "target" (id 7) at client (20,30) 100x50
// and a disabled child (id 8) at client (20,100) 100x30. It reports on standard output, one line each:
//   ready <hwnd>                      once shown
//   down|up|move <id> <x> <y> <keys>  pointer messages, id 0 for the top-level window, client coordinates
//   keydown|keyup <vk> / char <code>  keyboard messages (to whichever window)
//   close                             WM_CLOSE, after which it ends with code 2
// F1 renames the window "Renamed probe".
#include <child_report.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace {

const char* pointer_name(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return "down";
    case WM_LBUTTONUP:
      return "up";
    case WM_MOUSEMOVE:
      return "move";
    default:
      return nullptr;
  }
}

// Reports what reaches any of the probe's windows; true when the message was a reported input one.
bool report_input(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const char* name = pointer_name(msg)) {
    const int id = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetDlgCtrlID(hwnd) : 0;
    report("%s %d %d %d %lu", name, id, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), static_cast<unsigned long>(wParam));
    return true;
  }
  switch (msg) {
    case WM_KEYDOWN:
      report("keydown %lu", static_cast<unsigned long>(wParam));
      return true;
    case WM_KEYUP:
      report("keyup %lu", static_cast<unsigned long>(wParam));
      return true;
    case WM_CHAR:
      report("char %lu", static_cast<unsigned long>(wParam));
      return true;
    case WM_MOUSEWHEEL:
      report("wheel %d", GET_WHEEL_DELTA_WPARAM(wParam));
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK child_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (report_input(hwnd, msg, wParam, lParam)) return 0;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK top_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN && wParam == VK_F1) SetWindowTextW(hwnd, u"Renamed probe");
  if (report_input(hwnd, msg, wParam, lParam)) return 0;
  if (msg == WM_CLOSE) {
    report("close");
    DestroyWindow(hwnd);
    PostQuitMessage(2);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void register_class(LPCWSTR name, WNDPROC procedure) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.lpszClassName = name;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
}

}  // namespace

int main() {
  register_class(u"X11ProbeTop", top_procedure);
  register_class(u"X11ProbeChild", child_procedure);
  const HWND top = CreateWindowExW(0, u"X11ProbeTop", u"X11 probe", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!top) return 1;
  CreateWindowExW(0, u"X11ProbeChild", u"target", WS_CHILD | WS_VISIBLE, 20, 30, 100, 50, top,
                  reinterpret_cast<HMENU>(7), nullptr, nullptr);
  CreateWindowExW(0, u"X11ProbeChild", u"disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, 20, 100, 100, 30, top,
                  reinterpret_cast<HMENU>(8), nullptr, nullptr);
  ShowWindow(top, SW_SHOW);
  SetFocus(top);
  report("ready %llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(top)));
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return static_cast<int>(m.wParam);
}
