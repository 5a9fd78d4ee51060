// The menu bar drawn from its model: the soft keys' captions centred in their parts, the input-panel
// button's keyboard glyph between them, the part held down in the highlight colour.
#pragma once

#include "menu_bar_model.h"

namespace ce::controls {

void paint_menu_bar(HWND hwnd, const menu_bar_model& bar);

}  // namespace ce::controls
