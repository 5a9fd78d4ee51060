// What the controls share when they draw: the window's font in the context, the bars' font (menu bar,
// input panel), a line of text centred in a rectangle, a fill in a system colour.
#pragma once

#include <windows.h>

#include <string_view>

namespace ce::controls {

// Selects the font the window was given (WM_GETFONT) into the context; what it replaced, or null when the
// window has none (the context keeps its default).
HGDIOBJ select_window_font(HWND hwnd, HDC dc);
// The bars' captions: the dialog face, a little larger and bold, readable on the dark bar.
HFONT bar_font();
// Text in the colour over what is already there, one line centred both ways, cut with an ellipsis.
void draw_centred(HDC dc, std::u16string_view text, RECT r, COLORREF colour);
void fill_with(HDC dc, const RECT& r, int colour);

}  // namespace ce::controls
