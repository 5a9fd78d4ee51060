#include "active_title.h"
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
  with_window(hwnd, [&](window& w) { w.text = text ? text : u""; });
  active_title_may_have_changed(hwnd);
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

}  // namespace

HBRUSH class_background(HWND hwnd) {
  HBRUSH brush = nullptr;
  with_window(hwnd, [&](window& w) { brush = w.cls->info.hbrBackground; });
  return brush;
}

// The class's background brush fills the client area; without one the window erases nothing.
LRESULT erase_background(HWND hwnd, HDC hdc, HBRUSH brush) {
  if (!brush) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

namespace {

// The frame of a child window: a one-pixel line for WS_BORDER, sunken edges for the client-edge styles,
// and the vertical scroll bar's groove.
void paint_frame(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  RECT r{};
  GetWindowRect(hwnd, &r);
  OffsetRect(&r, -r.left, -r.top);
  HDC hdc = GetWindowDC(hwnd);
  const auto ring = [&](int colour) {
    FrameRect(hdc, &r, GetSysColorBrush(colour));
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  };
  if (style & WS_CHILD) {
    if (style & WS_BORDER) ring(COLOR_WINDOWFRAME);
    if (ex_style & WS_EX_CLIENTEDGE) {
      ring(COLOR_BTNSHADOW);
      ring(COLOR_3DDKSHADOW);
    }
    if (ex_style & WS_EX_STATICEDGE) ring(COLOR_BTNSHADOW);
  }
  if (style & WS_VSCROLL) {
    const RECT groove{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom};
    FillRect(hdc, &groove, GetSysColorBrush(COLOR_SCROLLBAR));
  }
  ReleaseDC(hwnd, hdc);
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
      if (cs && cs->lpszName && !is_atom(cs->lpszName)) set_text(hWnd, cs->lpszName);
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
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return erase_background(hWnd, reinterpret_cast<HDC>(wParam), class_background(hWnd));
    case WM_NCPAINT:
      paint_frame(hWnd);
      return 0;
    case WM_SETREDRAW:
      set_redraw(hWnd, wParam != FALSE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != hWnd && !IsChild(hWnd, focus)) SetFocus(hWnd);
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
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
