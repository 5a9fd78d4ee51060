// Fonts as the dialog manager needs them: a handle per distinct font, and the dialog base units measured
// from the real font that fontconfig picks for it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ce::display {

struct font_request {
  std::u16string face;
  int point_size = 8;
  int weight = 400;
  bool italic = false;
  bool operator<(const font_request& o) const;
};

// The font of dialogs that name none: the device's "MS Shell Dlg" at 8 points.
font_request default_dialog_font();

// A handle that stands for the font (the same handle for the same request) for the life of the process;
// it points at its request, for the controls that will draw text in it.
HFONT font_handle(const font_request& font);

// Dialog base units of the font at the given dpi, as on the device: cx from the average width of the
// 52 Latin letters ((width / 26 + 1) / 2), cy the font's height (ascent + descent).
SIZE dialog_base_units(const font_request& font, int dpi);

// The request a handle stands for; the default dialog font for a null or unknown handle.
font_request request_of(HFONT font);

// The size of one line of text in the font at the given dpi: the width the text takes, and the font's
// line height (ascent + descent), which does not depend on the text.
SIZE text_extent(HFONT font, std::u16string_view text, int dpi);

}  // namespace ce::display
