#include "window_state.h"

#include <algorithm>

namespace ce::window {

RECT frame_insets(DWORD style, DWORD ex_style, bool child) {
  // A top-level window's caption lives in the shell's top bar, so only children draw a frame of their own.
  LONG edge = 0;
  if (child && (style & WS_BORDER)) edge += 1;
  if (child && (ex_style & WS_EX_CLIENTEDGE)) edge += 2;
  if (child && (ex_style & WS_EX_STATICEDGE)) edge += 1;
  RECT in{edge, edge, edge, edge};
  // A vertical scroll bar stands inside the frame, along the right edge.
  if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  return in;
}

namespace {

// Lock held. Where the window's client area starts, in screen coordinates.
POINT client_origin_locked(const window_ptr& w) {
  POINT origin{0, 0};
  // Climbs until it meets a top-level window. A parent that is not found adds nothing, and the
  // origin stays 0, 0.
  if (w->is_child())
    if (auto parent = find_window_locked(w->parent)) origin = client_origin_locked(parent);
  const RECT in = frame_insets(w->style, w->ex_style, w->is_child());
  // A top-level parent at 10, 50 and a bordered child at 5, 5 in it give 10 + 5 + 1 = 16 and 50 +
  // 5 + 1 = 56.
  return POINT{origin.x + w->rect.left + in.left, origin.y + w->rect.top + in.top};
}

// Takes wm_lock itself, so it must not be called with the lock held: a std::mutex cannot be locked
// twice by one thread. On failure the last error is set and *origin is left as it was.
bool client_origin(HWND hwnd, POINT* origin) {
  std::lock_guard<std::mutex> guard(wm_lock());
  auto w = find_window_locked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *origin = client_origin_locked(w);
  return true;
}

// Lock held. Places w after another sibling in the z-order.
void place_in_z_order_locked(const window_ptr& w, HWND after) {
  // These are special values, not windows to search for. All three simply raise the window, as no
  // separate topmost group is kept here.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    bring_to_top_locked(w);
    return;
  }
  std::vector<HWND>* siblings = nullptr;
  if (w->is_child()) {
    if (auto parent = find_window_locked(w->parent)) siblings = &parent->children;
  }
  if (!siblings) return;  // top-level order follows activation and HWND_TOP only
  // The window is taken out before the search, because erasing would invalidate an iterator found
  // earlier. The list runs from top to bottom: moving A after B in A, B, C leaves B, C and then
  // gives B, A, C. If the other window is not a sibling, the search yields the end and the window
  // goes to the bottom; the end itself must not be advanced.
  siblings->erase(std::remove(siblings->begin(), siblings->end(), w->handle), siblings->end());
  auto at = after == HWND_BOTTOM ? siblings->end() : std::find(siblings->begin(), siblings->end(), after);
  siblings->insert(at == siblings->end() ? at : at + 1, w->handle);
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  auto w = find_window_or_fail(hWnd);
  if (!w) return FALSE;
  bool changed = false;
  bool child;
  const covered_area covered = covered_by(hWnd);
  WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    child = w->is_child();
    RECT r = w->rect;
    if (!(uFlags & SWP_NOMOVE)) OffsetRect(&r, X - r.left, Y - r.top);
    if (!(uFlags & SWP_NOSIZE)) {
      r.right = r.left + std::max(cx, 0);
      r.bottom = r.top + std::max(cy, 0);
    }
    changed = r.left != w->rect.left || r.top != w->rect.top || r.right != w->rect.right || r.bottom != w->rect.bottom;
    w->rect = r;
    pos.x = r.left;
    pos.y = r.top;
    pos.cx = r.right - r.left;
    pos.cy = r.bottom - r.top;
    if (!(uFlags & SWP_NOZORDER)) place_in_z_order_locked(w, hWndInsertAfter);
  }
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOWNA);
  if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  if (!child && !(uFlags & SWP_NOACTIVATE)) SetActiveWindow(hWnd);
  if (changed || (uFlags & SWP_FRAMECHANGED)) SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (changed && !(uFlags & SWP_NOREDRAW)) {
    expose_uncovered(covered);
    invalidate_tree(hWnd);
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // The null handle equals HWND_TOP, so without SWP_NOZORDER each move would also raise the
  // window.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto w = find_window_or_fail(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::mutex> guard(wm_lock());
  const RECT in = frame_insets(w->style, w->ex_style, w->is_child());
  const LONG width = w->rect.right - w->rect.left - in.left - in.right;
  const LONG height = w->rect.bottom - w->rect.top - in.top - in.bottom;
  *lpRect = RECT{0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT origin;
  if (!client_origin(hWnd, &origin)) return FALSE;
  auto w = find_window(hWnd);
  if (!w) return FALSE;
  std::lock_guard<std::mutex> guard(wm_lock());
  // The origin already includes this window's own insets, so they are taken off again to get back
  // to the outer corner.
  const RECT in = frame_insets(w->style, w->ex_style, w->is_child());
  const LONG left = origin.x - in.left;
  const LONG top = origin.y - in.top;
  *lpRect = RECT{left, top, left + (w->rect.right - w->rect.left), top + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  POINT origin;
  if (!lpPoint || !client_origin(hWnd, &origin)) return FALSE;
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  POINT origin;
  if (!lpPoint || !client_origin(hWnd, &origin)) return FALSE;
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

// A null window stands for the screen, whose origin is 0, 0. From a client origin of 16, 56 to the
// screen, the point 1, 1 becomes 17, 57. The result packs both offsets into 16 bits each. It is 0
// on failure, but also when the origins coincide, so 0 alone does not prove an error.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{0, 0};
  POINT to{0, 0};
  if ((hWndFrom && !client_origin(hWndFrom, &from)) || (hWndTo && !client_origin(hWndTo, &to))) return 0;
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return FALSE;
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  *lprc = RECT{lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy};
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) { return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top; }

// Left and top belong to the rectangle, right and bottom do not: 0 to 10 holds 9 but not 10. Two
// rectangles that touch therefore never claim the same point.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
  return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}
