// Where a static control's text goes: one line at the top of the client area, placed as its style says.
#pragma once

#include <windows.h>

namespace ce::controls {

enum class static_align { left, center, right };

static_align align_of(DWORD style);
const char* align_name(static_align align);

// The rectangle the text takes inside client, for a text of the given size; a text wider than the
// client area overhangs it on the side(s) away from its alignment, to be clipped when drawn.
RECT static_text_rect(const RECT& client, SIZE text, static_align align);

// The same for a static control window, measured in its own font; client coordinates.
RECT static_text_rect(HWND hwnd);

}  // namespace ce::controls
