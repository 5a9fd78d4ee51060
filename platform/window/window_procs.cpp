/*
 * Runs window procedures and supplies the default answers for messages a procedure does not
 * handle. DefWindowProcW stores and returns the window text, turns a close command into WM_CLOSE
 * and then into DestroyWindow, and turns a position change into WM_MOVE and WM_SIZE. Those
 * follow-up messages go back through SendMessageW, so the window's own procedure sees each step
 * and can stop it.
 */
#include "window_state.h"

#include <algorithm>

namespace ce::window {

LRESULT call_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    auto w = find_window_locked(hwnd);
    if (!w) return 0;
    // Copied under the lock and called after it is released: the procedure may call back into
    // functions that take wm_lock, which would deadlock if it were still held.
    proc = w->proc;
  }
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

namespace {

void set_text(HWND hwnd, LPCWSTR text) {
  // Null text clears the stored text.
  with_window(hwnd, [&](window& w) { w.text = text ? text : u""; });
}

LRESULT copy_text(HWND hwnd, WPARAM capacity, LPWSTR buffer) {
  // The capacity includes the terminator, so 4 turns "Hello" into "Hel" and returns 3. Zero must
  // be refused, as capacity - 1 would wrap round to a huge count.
  if (!buffer || capacity == 0) return 0;
  size_t n = 0;
  with_window(hwnd, [&](window& w) {
    n = std::min(w.text.size(), static_cast<size_t>(capacity - 1));
    w.text.copy(buffer, n);
  });
  // If the window has gone, n is still 0 and the buffer becomes an empty string.
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT text_length(HWND hwnd) {
  size_t length = 0;
  with_window(hwnd, [&](window& w) { length = w.text.size(); });
  return static_cast<LRESULT>(length);
}

bool has_background(HWND hwnd) {
  bool brush = false;
  with_window(hwnd, [&](window& w) { brush = w.cls->info.hbrBackground != nullptr; });
  return brush;
}

// The device's default answer to WM_WINDOWPOSCHANGED: tell the window where it now is.
void report_position(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // A child reports its place relative to its parent: a client corner at (30, 50) on screen, in a
  // parent whose client corner is at (10, 20), gives (20, 30). Without WS_CHILD the screen
  // position is kept, even if GetParent returns a window.
  if (HWND parent = GetParent(hwnd); parent && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
    ScreenToClient(parent, &origin);
  SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // The name can be an atom-sized number, which must not be read as a string.
      if (cs && cs->lpszName && !is_atom(cs->lpszName)) set_text(hWnd, cs->lpszName);
      // CreateWindowExW discards the new window if this answer is zero.
      return TRUE;
    }
    case WM_SETTEXT:
      set_text(hWnd, reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return copy_text(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return text_length(hWnd);
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are not part of it, so 0xF062 still counts as SC_CLOSE,
      // 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Called for its effect on the window: it clears the invalid flag, without which the same
      // WM_PAINT would come back at once.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // BeginPaint reads 1 as background dealt with and 0 as left to the painter.
      return has_background(hWnd) ? 1 : 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        // Focus already on the window or on one of its descendants stays where it is.
        if (focus != hWnd && !IsChild(hWnd, focus)) SetFocus(hWnd);
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      // A procedure that handles this message without passing it on gets no WM_MOVE or WM_SIZE
      // from here.
      report_position(hWnd);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_STATIC));
    case WM_NCHITTEST:
      return 1;  // HTCLIENT: the whole window is client area
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_NCACTIVATE:
      return TRUE;
    default:
      return 0;
  }
}
