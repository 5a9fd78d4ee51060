#include "window_state.h"

namespace ce::window {
namespace {

// A dialog shows the window colour (white) behind its controls unless its class names a background.
HBRUSH dialog_background(HWND dialog) {
  HBRUSH brush = class_background(dialog);
  return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

// For these the dialog procedure's answer is the message's result itself, not DWLP_MSGRESULT.
bool answers_directly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      // The WM_CTLCOLOR messages have consecutive numbers, so a range test covers them. Their
      // answer is a brush handle, which must reach the sender unchanged.
      return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
  }
}

HWND saved_focus(HWND dialog) {
  HWND focus = nullptr;
  with_window(dialog, [&](window& w) { focus = w.dialog_focus; });
  return focus;
}

void save_focus(HWND dialog, HWND focus) {
  with_window(dialog, [&](window& w) { w.dialog_focus = focus; });
}

// The control that gets the focus when the dialog does: the one that had it last, else the first tab stop.
void restore_focus(HWND dialog) {
  HWND focus = saved_focus(dialog);
  // The saved control may have been destroyed since it was stored, so it is used only while it is
  // still a descendant of the dialog.
  if (!focus || !IsChild(dialog, focus)) focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
  SetFocus(focus ? focus : dialog);
}

WORD default_id(HWND dialog) {
  WORD id = IDOK;
  with_window(dialog, [&](window& w) { id = w.default_id; });
  return id;
}

void move_focus(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // lParam decides what wParam means: nonzero makes it the window to focus, zero makes it a
  // direction, where nonzero asks for the previous tab stop.
  if (LOWORD(lParam)) {
    SetFocus(reinterpret_cast<HWND>(wParam));
    return;
  }
  if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0)) SetFocus(next);
}

LRESULT default_dialog_processing(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsChild(dialog, focus)) save_focus(dialog, focus);
      } else {
        restore_focus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      restore_focus(dialog);
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
      return font_message(dialog, msg, wParam);
    case DM_GETDEFID:
      return MAKELRESULT(default_id(dialog), DC_HASDEFID);
    case DM_SETDEFID:
      with_window(dialog, [&](window& w) { w.default_id = static_cast<WORD>(wParam); });
      return TRUE;
    case WM_NEXTDLGCTL:
      move_focus(dialog, wParam, lParam);
      return 0;
    case WM_ERASEBKGND:
      return erase_background(dialog, reinterpret_cast<HDC>(wParam), dialog_background(dialog));
    default:
      return DefWindowProcW(dialog, msg, wParam, lParam);
  }
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  if (proc) {
    // A procedure that answers TRUE without setting a result leaves 0, not an older message's result.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR answer = proc(hDlg, Msg, wParam, lParam);
    if (answer) return answers_directly(Msg) ? answer : GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
  }
  // The procedure may have destroyed the dialog, and then there is no window left for the defaults
  // to work on.
  if (!IsWindow(hDlg)) return 0;
  return default_dialog_processing(hDlg, Msg, wParam, lParam);
}
