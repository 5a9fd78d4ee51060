// SHHandleWMActivate and SHHandleWMSettingChange: the shell's bookkeeping of a window's activation
// record: activation, focus and whether the input panel is up.
#include <ce/shell.h>
#include <ce_internal/input_panel.h>
#include <windows.h>

namespace {

bool valid(HWND hwnd, const SHACTIVATEINFO* psai) {
  return psai && psai->cbSize == sizeof(SHACTIVATEINFO) && IsWindow(hwnd);
}

}  // namespace

BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM /*lParam*/, SHACTIVATEINFO* psai, DWORD /*dwFlags*/) {
  if (!valid(hwnd, psai)) return FALSE;
  if (LOWORD(wParam) == WA_INACTIVE) {
    // Remember where the focus was, to give it back on the next activation.
    const HWND focus = GetFocus();
    psai->hwndLastFocus = focus && (focus == hwnd || IsChild(hwnd, focus)) ? focus : nullptr;
    psai->fSipOnDeactivation = psai->fSipUp;
    psai->fActive = 0;
    return TRUE;
  }
  psai->fActive = 1;
  psai->fSipUp = psai->fSipOnDeactivation;
  if (psai->hwndLastFocus && IsWindow(psai->hwndLastFocus) && IsChild(hwnd, psai->hwndLastFocus)) {
    SetFocus(psai->hwndLastFocus);
  }
  return TRUE;
}

BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM /*lParam*/, SHACTIVATEINFO* psai) {
  if (!valid(hwnd, psai)) return FALSE;
  if (wParam == SPI_SETSIPINFO && psai->fActive) psai->fSipUp = ce::internal::input_panel_shown() ? 1 : 0;
  return TRUE;
}
