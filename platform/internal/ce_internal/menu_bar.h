// What the shell hands the menu bar window when it makes one (the lpParam of its creation).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ce::internal {

// The device shows two soft keys: the first on the left of the bar, the second on the right.
inline constexpr std::size_t max_soft_keys = 2;

struct soft_key_spec {
  WORD command = 0;  // sent to the bar's owner in WM_COMMAND
  std::u16string caption;
  bool enabled = true;
};

struct menu_bar_spec {
  std::vector<soft_key_spec> keys;  // at most max_soft_keys
  bool sip_button = true;           // the input-panel button between the soft keys
};

}  // namespace ce::internal
