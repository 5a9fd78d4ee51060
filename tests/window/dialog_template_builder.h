// In-memory dialog templates (the DLGTEMPLATE form) for the dialog manager's tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace window_tests {

struct control_item {
  WORD class_ordinal;         // 0: use class_name
  std::u16string class_name;
  std::u16string text;
  WORD id;
  DWORD style;
  short x, y, cx, cy;
};

class dialog_template_builder {
 public:
  dialog_template_builder(DWORD style, short x, short y, short cx, short cy, std::u16string caption);
  dialog_template_builder& font(WORD points, std::u16string face);
  dialog_template_builder& control(const control_item& c);
  // The template's bytes, DWORD-aligned in memory.
  LPCDLGTEMPLATEW get();
  size_t size() const { return storage_.size() * sizeof(DWORD); }

 private:
  DWORD style_;
  short x_, y_, cx_, cy_;
  std::u16string caption_;
  WORD points_ = 0;
  std::u16string face_;
  std::vector<control_item> controls_;
  std::vector<DWORD> storage_;
};

// A compiled resource image (.res) holding the template as dialog resource `id`.
std::vector<BYTE> resource_image(WORD id, LPCDLGTEMPLATEW tmpl, size_t size);

}  // namespace window_tests
