// The top bar draws the active window's title in the caption colours and, when that window asked for
// one, an OK button at its right end; a tap that starts and ends on the button presses it. It never
// takes the activation from the window it describes.
#include "top_bar.h"

#include "control_painting.h"

#include <ce_internal/top_bar.h>
#include <ce_internal/window_description.h>
#include <ce_internal/window_manager.h>

#include <string>

namespace ce::controls {
namespace {

// The bar's one piece of state lives in its extra bytes: whether the button went down on OK and has
// not come up yet.
bool pressing(HWND hwnd) { return GetWindowLongPtrW(hwnd, 0) != 0; }

RECT ok_button() { return ce::internal::top_bar_ok_button(ce::internal::current_screen()); }

bool shows_ok() { return ce::internal::active_window_has_ok_button(); }

bool on_ok(LPARAM lParam) {
  const RECT ok = ok_button();
  return shows_ok() && PtInRect(&ok, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

std::u16string active_title() {
  const HWND active = GetActiveWindow();
  WCHAR text[256] = {};
  if (active) GetWindowTextW(active, text, 256);
  return text;
}

void draw_text(HDC dc, const std::u16string& text, RECT r, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void draw_ok_button(HDC dc, bool pressing) {
  const RECT ok = ok_button();
  if (pressing) fill_with(dc, ok, COLOR_HIGHLIGHT);
  const RECT frame{ok.left + 3, ok.top + 3, ok.right - 3, ok.bottom - 3};
  FrameRect(dc, &frame, GetSysColorBrush(COLOR_CAPTIONTEXT));
  draw_text(dc, u"OK", ok, DT_CENTER);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  fill_with(dc, client, COLOR_ACTIVECAPTION);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  const HGDIOBJ old_font = SelectObject(dc, bar_font());
  const bool ok = shows_ok();
  RECT title = client;
  title.left += 4;
  title.right = (ok ? ok_button().left : client.right) - 4;
  draw_text(dc, active_title(), title, DT_LEFT | DT_END_ELLIPSIS);
  if (ok) draw_ok_button(dc, pressing(hwnd));
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

void set_pressing(HWND hwnd, bool on) {
  if (pressing(hwnd) == on) return;
  SetWindowLongPtrW(hwnd, 0, on ? 1 : 0);
  const RECT ok = ok_button();
  InvalidateRect(hwnd, &ok, TRUE);
}

// The OK button, while it is shown, in screen pixels, so that it can be found and tapped from outside.
void describe(HWND hwnd, std::string* out, LPARAM depth) {
  if (!shows_ok()) return;
  RECT ok = ok_button();
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&ok), 2);
  *out += ce::internal::indentation(depth) + "ok_button rect=" +
          ce::internal::rect_text(ok) + " pressed=" + (pressing(hwnd) ? "1" : "0") + "\n";
}

}  // namespace

LRESULT CALLBACK top_bar_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      set_pressing(hwnd, on_ok(lParam));
      return 0;
    case WM_LBUTTONUP: {
      const bool pressed = pressing(hwnd) && on_ok(lParam);
      set_pressing(hwnd, false);
      if (pressed) ce::internal::press_ok_button();
      return 0;
    }
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case CEM_DESCRIBE_STATE:
      describe(hwnd, reinterpret_cast<std::string*>(wParam), lParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ce::controls
