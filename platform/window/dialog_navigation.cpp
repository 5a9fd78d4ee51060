/*
 * Gives a dialog its keyboard handling inside a message loop and reaches its controls by id.
 * IsDialogMessageW accepts messages for the dialog or its descendants, asks the focused control
 * through WM_GETDLGCODE whether it wants the key, and then either turns Escape, Enter and Tab into
 * a command or a focus change or dispatches the message. The tab order is the order of
 * children_of, and MapDialogRect uses the base units stored when the dialog was created.
 */
#include "window_state.h"

#include <algorithm>

namespace ce::window {
namespace {

bool is_tab_stop(HWND hwnd) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool is_for_dialog(HWND dialog, HWND target) { return target == dialog || IsChild(dialog, target); }

// The command is sent even if no control has this id, with a null lParam. Escape thus reaches a
// dialog that has no Cancel button.
void send_command(HWND dialog, WORD id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Enter: the focused push button, else the dialog's default button.
WORD enter_command(HWND dialog, HWND focus, LRESULT focus_code) {
  // The code is the control's answer to WM_GETDLGCODE. Check boxes answer plain DLGC_BUTTON, so
  // Enter on one of them goes to the default button instead.
  if (focus && (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return static_cast<WORD>(GetDlgCtrlID(focus));
  const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
}

// The dialog's keys: true when the key was the dialog's and has been acted on.
bool handle_dialog_key(HWND dialog, const MSG* msg) {
  HWND focus = GetFocus();
  // Focus outside the dialog counts as none: the code is then 0 and Tab starts from the first
  // control.
  if (!is_for_dialog(dialog, focus)) focus = nullptr;
  const LRESULT code =
      focus ? SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  switch (msg->wParam) {
    case VK_ESCAPE:
      send_command(dialog, IDCANCEL);
      return true;
    case VK_RETURN:
      send_command(dialog, enter_command(dialog, focus, code));
      return true;
    case VK_TAB:
      // This flag claims Tab alone, so a control that sets only this one still leaves Escape and
      // Enter to the dialog.
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = GetNextDlgTabItem(dialog, focus, FALSE)) SetFocus(next);
      return true;
    default:
      return false;
  }
}

// The characters of the dialog's keys are swallowed, so that controls do not see them twice.
bool is_dialog_char(WPARAM ch) { return ch == VK_ESCAPE || ch == VK_RETURN || ch == VK_TAB; }

}  // namespace
}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!hDlg || !lpMsg || !IsWindow(hDlg) || !is_for_dialog(hDlg, lpMsg->hwnd)) return FALSE;
  // Returning before TranslateMessage means that a key the dialog has taken yields no character
  // and reaches no control.
  if (lpMsg->message == WM_KEYDOWN && handle_dialog_key(hDlg, lpMsg)) return TRUE;
  if (lpMsg->message == WM_CHAR && is_dialog_char(lpMsg->wParam)) {
    HWND focus = GetFocus();
    const LRESULT code = focus ? SendMessageW(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)) : 0;
    // DLGC_WANTCHARS counts here but not for the key itself: such a control gets the character of
    // a key that the dialog did not take.
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTCHARS))) return TRUE;
  }
  // The message is dispatched here, so a caller that gets TRUE must not dispatch it again.
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> controls = children_of(hDlg);
  if (bPrevious) std::reverse(controls.begin(), controls.end());
  auto start = std::find(controls.begin(), controls.end(), hCtl);
  // From the one after hCtl round to hCtl itself; from the first control when hCtl is none of them.
  const size_t first = start == controls.end() ? 0 : static_cast<size_t>(start - controls.begin()) + 1;
  // With controls A, B, C and hCtl = C, first is 3 and the order tried is 3 % 3 = 0, then 1, then
  // 2. hCtl comes last and is returned if it is the only tab stop. An empty list skips the loop,
  // so the modulo never divides by zero.
  for (size_t i = 0; i < controls.size(); ++i) {
    HWND candidate = controls[(first + i) % controls.size()];
    if (is_tab_stop(candidate)) return candidate;
  }
  return nullptr;
}

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    // The buffer becomes an empty string, so a caller that ignores the count does not read old
    // contents.
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, lpString, cchMax));
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  SIZE units{0, 0};
  if (!lpRect || !with_window(hDlg, [&](window& w) { units = w.dialog_units; })) return FALSE;
  if (units.cx == 0) {  // not a dialog
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  dialog_units_to_pixels(*lpRect, units);
  return TRUE;
}
