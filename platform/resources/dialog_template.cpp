// Dialog templates in both compiled forms. DLGTEMPLATE: style, extended style, item count, position and
// size, menu, class, caption, and with DS_SETFONT the point size and face. DLGTEMPLATEEX starts with version
// 1 and signature 0xFFFF and adds help ids, and weight, italic and charset to the font. Every item starts
// on a DWORD boundary counted from the template's start.
#include <ce/styles.h>
#include <ce_internal/dialog_template.h>

#include "byte_reader.h"

namespace ce::internal {

namespace {

constexpr WORD extended_version = 1;
constexpr WORD extended_signature = 0xFFFF;

void read_rectangle(byte_reader& in, short& x, short& y, short& cx, short& cy) {
  x = static_cast<short>(in.u16());
  y = static_cast<short>(in.u16());
  cx = static_cast<short>(in.u16());
  cy = static_cast<short>(in.u16());
}

// The extended form puts a help id first and the extended style before the style.
void read_styles(byte_reader& in, bool extended, DWORD& help_id, DWORD& style, DWORD& ex_style) {
  if (extended) help_id = in.u32();
  DWORD& first = extended ? ex_style : style;
  DWORD& second = extended ? style : ex_style;
  first = in.u32();
  second = in.u32();
}

void read_font(byte_reader& in, dialog_template& out) {
  out.point_size = in.u16();
  if (out.extended) {
    out.weight = in.u16();
    out.italic = in.u8();
    out.charset = in.u8();
  }
  out.font_face = in.text();
}

WORD read_header(byte_reader& in, dialog_template& out) {
  read_styles(in, out.extended, out.help_id, out.style, out.ex_style);
  const WORD item_count = in.u16();
  read_rectangle(in, out.x, out.y, out.cx, out.cy);
  out.menu = in.name_or_ordinal();
  out.window_class = in.name_or_ordinal();
  out.caption = in.text();
  out.has_font = (out.style & DS_SETFONT) != 0;
  if (out.has_font) read_font(in, out);
  return item_count;
}

void read_item(byte_reader& in, bool extended, dialog_item_template& item) {
  in.align(4);
  read_styles(in, extended, item.help_id, item.style, item.ex_style);
  read_rectangle(in, item.x, item.y, item.cx, item.cy);
  item.id = extended ? in.u32() : in.u16();
  item.window_class = in.name_or_ordinal();
  item.title = in.name_or_ordinal();
  const WORD creation_size = in.u16();
  const BYTE* creation_data = in.position();
  in.skip(creation_size);
  if (in.ok()) item.creation_data.assign(creation_data, creation_data + creation_size);
}

}  // namespace

bool parse_dialog_template(const void* data, size_t size, dialog_template& out) {
  const auto* bytes = static_cast<const BYTE*>(data);
  out = dialog_template{};
  if (bytes == nullptr) return false;
  byte_reader in(bytes, size);
  const WORD version = in.u16();
  const bool extended = in.u16() == extended_signature && in.ok();
  // An extended signature with an unknown version is neither form.
  if (extended && version != extended_version) return false;
  if (!extended) in = byte_reader(bytes, size);
  out.extended = extended;
  const WORD item_count = read_header(in, out);
  for (WORD i = 0; i < item_count && in.ok(); ++i) {
    dialog_item_template item;
    read_item(in, out.extended, item);
    out.items.push_back(std::move(item));
  }
  if (!in.ok()) out = dialog_template{};
  return in.ok();
}

}  // namespace ce::internal
