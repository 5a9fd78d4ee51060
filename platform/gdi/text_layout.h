// Text laid out with Pango in a font of the table, from the one font map per dpi that also measures
// the dialogs' base units.
#pragma once

#include <windows.h>

#include <pango/pangocairo.h>

#include <functional>
#include <string_view>

namespace ce::display {

// Calls use with a one-line layout of the text and the font's line height (ascent + descent), with the
// font machinery's lock held: use must not call back into fonts.
void with_layout(HFONT font, std::u16string_view text, int dpi, const std::function<void(PangoLayout*, int)>& use);

}  // namespace ce::display
