#include "window_state.h"

namespace ce::internal {

LRESULT font_message(HWND hwnd, UINT msg, WPARAM wParam) {
  LRESULT font = 0;
  ce::window::with_window(hwnd, [&](ce::window::window& w) {
    if (msg == WM_SETFONT) w.font = reinterpret_cast<HFONT>(wParam);
    font = reinterpret_cast<LRESULT>(w.font);
  });
  return msg == WM_SETFONT ? 0 : font;
}

}  // namespace ce::internal
