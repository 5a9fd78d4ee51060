// SHInitDialog: the device shell's treatment of a dialog (size, OK button, input panel).
#include <ce/shell.h>
#include <ce_internal/top_bar.h>
#include <ce_internal/window_manager.h>
#include <windows.h>

namespace {

// The screen rectangle a dialog gets for its flags; false when the flags ask for no sizing.
bool target_rect(DWORD flags, RECT* out) {
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  if (flags & SHIDIF_FULLSCREENNOMENUBAR) {
    *out = RECT{screen.visible_desktop.left, screen.visible_desktop.top, screen.visible_desktop.right, screen.height};
    return true;
  }
  if (flags & SHIDIF_SIZEDLGFULLSCREEN) {
    *out = screen.visible_desktop;
    return true;
  }
  // The plain sizing leaves room for the input panel while it is shown.
  SIPINFO sip{};
  sip.cbSize = sizeof sip;
  if ((flags & SHIDIF_SIZEDLG) && SipGetInfo(&sip)) {
    *out = sip.rcVisibleDesktop;
    return true;
  }
  return false;
}

void size_to_screen_rect(HWND hwnd, RECT rect) {
  // A child dialog is placed in its parent's client coordinates.
  if (const HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
  }
  SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi) {
  if (!pshidi || !IsWindow(pshidi->hDlg)) return FALSE;
  ce::internal::want_top_bar();  // a shell dialog lives under the shell's top bar
  if (!(pshidi->dwMask & SHIDIM_FLAGS)) return TRUE;
  const DWORD flags = pshidi->dwFlags;
  if (flags & SHIDIF_DONEBUTTON) ce::internal::set_ok_button(pshidi->hDlg, true);
  if (flags & SHIDIF_SIPDOWN) SipShowIM(SIPF_OFF);
  RECT rect;
  if (target_rect(flags, &rect)) size_to_screen_rect(pshidi->hDlg, rect);
  return TRUE;
}

BOOL WINAPI SHInitExtraControls() { return TRUE; }
