// The common controls: InitCommonControlsEx registers their window classes.
#include <ce_internal/builtin_classes.h>
#include <commctrl.h>
#include <windows.h>

#include <mutex>

namespace {

void register_control_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const auto& b : ce::internal::builtin_classes()) {
      if (!b.common_control) continue;
      WNDCLASSW wc{};
      wc.style = b.style;
      wc.lpfnWndProc = b.procedure;
      wc.cbWndExtra = b.extra_bytes;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));  // until it draws itself
      wc.lpszClassName = b.name;
      RegisterClassW(&wc);  // already registered (by an earlier caller) is as good
    }
  });
}

}  // namespace

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* lpInitCtrls) {
  if (!lpInitCtrls || lpInitCtrls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  register_control_classes();
  return TRUE;
}

void WINAPI InitCommonControls() { register_control_classes(); }
