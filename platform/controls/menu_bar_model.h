// The soft-key menu bar as data: its keys, the input-panel button and what is pressed, laid out in the
// bar's client coordinates. The procedure acts on it and a painter can draw it as it stands.
#pragma once

#include <ce_internal/menu_bar.h>
#include <windows.h>

#include <string>
#include <vector>

namespace ce::controls {

// A part of the bar: a soft key's index, or one of these.
inline constexpr int no_part = -1;
inline constexpr int sip_part = -2;

struct soft_key {
  WORD command = 0;
  std::u16string caption;
  bool enabled = true;
  RECT rect{};
};

struct menu_bar_model {
  std::vector<soft_key> keys;
  bool has_sip_button = false;
  RECT sip_rect{};
  int pressed = no_part;
};

// The first key takes the left of the bar, the second the right, the input-panel button (a square of
// the bar's height) the middle; without that button the keys share the width between them.
menu_bar_model lay_out_menu_bar(const ce::internal::menu_bar_spec& spec, int width, int height);

// The part under a point of the client area (no_part where there is none).
int part_at(const menu_bar_model& bar, POINT pt);

}  // namespace ce::controls
