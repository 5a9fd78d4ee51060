// Dialog templates in the compiled resource format, both forms (DLGTEMPLATE and DLGTEMPLATEEX).
#pragma once

#include <ce/types.h>

#include <string>
#include <vector>

namespace ce::internal {

// A name-or-ordinal field of a template: either an ordinal (is_ordinal) or a string.
struct sz_or_ord {
  bool is_ordinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

struct dialog_item_template {
  DWORD help_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  sz_or_ord window_class;  // ordinal 0x0080 button, 0x0081 edit, 0x0082 static, 0x0083 list box, 0x0084 scroll bar, 0x0085 combo box
  sz_or_ord title;
  std::vector<BYTE> creation_data;
};

struct dialog_template {
  bool extended = false;
  DWORD help_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  sz_or_ord menu;          // empty text, not ordinal: no menu
  sz_or_ord window_class;  // empty text, not ordinal: the default dialog class
  std::u16string caption;
  bool has_font = false;   // DS_SETFONT (or DS_SHELLFONT)
  WORD point_size = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string font_face;
  std::vector<dialog_item_template> items;
};

// Parses a template of size bytes. Refuses (false) a truncated or inconsistent one and never reads past size.
bool parse_dialog_template(const void* data, size_t size, dialog_template& out);

}  // namespace ce::internal
