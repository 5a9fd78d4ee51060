// The soft-key menu bar resource: 16-bit little-endian words, the pop-up menus' resource id, the number
// of buttons, then seven words a button (image, command, state, style, caption string id, zero, pop-up).
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace ce::shell {

struct menu_bar_button_record {
  WORD image = 0;
  WORD command = 0;
  WORD state = 0;
  WORD style = 0;
  WORD caption_id = 0;
  WORD popup = 0;
};

struct menu_bar_record {
  WORD popup_menu_id = 0;
  std::vector<menu_bar_button_record> buttons;
};

// Nothing (ERROR_INVALID_DATA) for fewer than two words or a count that needs more words than there are.
std::optional<menu_bar_record> parse_menu_bar_resource(const void* data, std::size_t size);

}  // namespace ce::shell
