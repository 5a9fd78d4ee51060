#include <test_window_class.h>
#include "shell_windows.h"

namespace {

LRESULT CALLBACK recording_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) test_windows::commands().push_back(LOWORD(wParam));
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LPCWSTR class_name() {
  static const LPCWSTR name = test_window_class(u"ShellTestWindow", recording_procedure);
  return name;
}

}  // namespace

test_windows::test_windows() {
  top = CreateWindowExW(0, class_name(), u"Shell test", WS_POPUP | WS_VISIBLE, 10, 20, 100, 80, nullptr, nullptr,
                        nullptr, nullptr);
  child = CreateWindowExW(0, class_name(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, nullptr, nullptr, nullptr);
  commands().clear();
}

test_windows::~test_windows() {
  // Destroying top destroys child too; the pump then drains what is still queued.
  DestroyWindow(top);
  pump();
}

std::vector<WORD>& test_windows::commands() {
  static std::vector<WORD> ids;
  return ids;
}

void test_windows::pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}
