// The common controls: registering their window classes. The list view is, for now, a plain window
// that a dialog template can name; it draws nothing and answers every message by default.
#include <ce/commctrl.h>
#include <windows.h>

#include <mutex>

namespace {

void register_control_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = WC_LISTVIEWW;
    RegisterClassW(&wc);  // already registered (by an earlier caller) is as good
  });
}

}  // namespace

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* lpInitCtrls) {
  if (!lpInitCtrls || lpInitCtrls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  register_control_classes();
  return TRUE;
}

void WINAPI InitCommonControls() { register_control_classes(); }
