// The soft-key menu bar: its keys send their commands to the bar's owner, its middle button raises and
// lowers the input panel. The state lives behind the pointer in the window's extra bytes.
#include "menu_bar.h"
#include "menu_bar_model.h"
#include "menu_bar_paint.h"

#include <aygshell.h>
#include <ce_internal/input_panel.h>
#include <ce_internal/window_description.h>

#include <string>

namespace ce::controls {
namespace {

struct menu_bar {
  ce::internal::menu_bar_spec spec;
  menu_bar_model model;
};

menu_bar* bar_of(HWND hwnd) { return reinterpret_cast<menu_bar*>(GetWindowLongPtrW(hwnd, 0)); }

void create_state(HWND hwnd, const CREATESTRUCTW* cs) {
  auto* bar = new menu_bar;
  if (const auto* spec = cs ? static_cast<const ce::internal::menu_bar_spec*>(cs->lpCreateParams) : nullptr)
    bar->spec = *spec;
  bar->model = lay_out_menu_bar(bar->spec, cs ? cs->cx : 0, cs ? cs->cy : 0);
  SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(bar));
}

void destroy_state(HWND hwnd) {
  delete bar_of(hwnd);
  SetWindowLongPtrW(hwnd, 0, 0);
}

// What a tap on a part does. The owner may destroy the bar while it handles the command, so nothing of
// the bar is touched after the send.
void activate_part(HWND hwnd, const menu_bar& bar, int part) {
  if (part == sip_part) {
    SipShowIM(ce::internal::input_panel_shown() ? SIPF_OFF : SIPF_ON);
    return;
  }
  const soft_key& key = bar.model.keys[static_cast<size_t>(part)];
  if (!key.enabled) return;
  const WORD command = key.command;
  SendMessageW(GetWindow(hwnd, GW_OWNER), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

bool is_enabled_part(const menu_bar& bar, int part) {
  return part == sip_part || (part >= 0 && bar.model.keys[static_cast<size_t>(part)].enabled);
}

void set_pressed(HWND hwnd, menu_bar& bar, int part) {
  if (bar.model.pressed == part) return;
  bar.model.pressed = part;
  InvalidateRect(hwnd, nullptr, FALSE);
}

POINT point_of(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void button_down(HWND hwnd, menu_bar& bar, LPARAM lParam) {
  const int part = part_at(bar.model, point_of(lParam));
  set_pressed(hwnd, bar, is_enabled_part(bar, part) ? part : no_part);
}

// A release on the part that went down taps it; anywhere else it only lets go.
void button_up(HWND hwnd, menu_bar& bar, LPARAM lParam) {
  const int pressed = bar.model.pressed;
  set_pressed(hwnd, bar, no_part);
  if (pressed != no_part && part_at(bar.model, point_of(lParam)) == pressed) activate_part(hwnd, bar, pressed);
}

LRESULT press_key(HWND hwnd, const menu_bar& bar, WPARAM index) {
  if (index >= bar.model.keys.size()) return FALSE;
  activate_part(hwnd, bar, static_cast<int>(index));
  return TRUE;
}

RECT on_screen(HWND hwnd, RECT r) {
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void describe(HWND hwnd, const menu_bar& bar, std::string* out, LPARAM depth) {
  const std::string indent = ce::internal::indentation(depth);
  const auto flag = [](bool on) { return on ? "1" : "0"; };
  for (size_t i = 0; i < bar.model.keys.size(); ++i) {
    const soft_key& key = bar.model.keys[i];
    *out += indent + "button index=" + std::to_string(i) + " command=" + std::to_string(key.command) +
            " text=" + ce::internal::quoted(key.caption) +
            " rect=" + ce::internal::rect_text(on_screen(hwnd, key.rect)) + " enabled=" + flag(key.enabled) +
            " pressed=" + flag(bar.model.pressed == static_cast<int>(i)) + "\n";
  }
  if (bar.model.has_sip_button)
    *out += indent + "sip_button rect=" + ce::internal::rect_text(on_screen(hwnd, bar.model.sip_rect)) +
            " pressed=" + flag(bar.model.pressed == sip_part) + " panel=" + flag(ce::internal::input_panel_shown()) + "\n";
}

}  // namespace

LRESULT CALLBACK menu_bar_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) create_state(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
  menu_bar* bar = bar_of(hwnd);
  if (!bar) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SIZE:
      bar->model = lay_out_menu_bar(bar->spec, LOWORD(lParam), HIWORD(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      button_down(hwnd, *bar, lParam);
      return 0;
    case WM_LBUTTONUP:
      button_up(hwnd, *bar, lParam);
      return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      set_pressed(hwnd, *bar, no_part);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // a tap on the bar leaves the owner active
    case WM_PAINT:
      paint_menu_bar(hwnd, bar->model);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case menu_bar_press_key:
      return press_key(hwnd, *bar, wParam);
    case CEM_DESCRIBE_STATE:
      describe(hwnd, *bar, reinterpret_cast<std::string*>(wParam), lParam);
      return 0;
    case WM_NCDESTROY:
      destroy_state(hwnd);
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce::controls
