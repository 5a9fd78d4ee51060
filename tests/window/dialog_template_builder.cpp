/*
 * Turns a dialog description into the stream of 16-bit words that the dialog manager reads, and
 * can wrap it as a compiled resource. font() and control() only collect; get() writes the whole
 * template afresh into storage_. The pointer it returns therefore lasts until the next get() or
 * the end of the builder, and size() means something only after get().
 */
#include "dialog_template_builder.h"

#include <cstring>

namespace window_tests {
namespace {

struct writer {
  std::vector<WORD> words;
  void word(WORD w) { words.push_back(w); }
  // Low word first, as a little-endian DWORD lies in memory.
  void dword(DWORD d) {
    word(LOWORD(d));
    word(HIWORD(d));
  }
  void text(const std::u16string& s) {
    for (char16_t c : s) word(c);
    word(0);
  }
  // Counts from the start of the template, so it holds in memory only because the template itself
  // starts on a DWORD boundary.
  void align_dword() {
    if (words.size() % 2) word(0);
  }
};

}  // namespace

dialog_template_builder::dialog_template_builder(DWORD style, short x, short y, short cx, short cy,
                                                 std::u16string caption)
    : style_(style), x_(x), y_(y), cx_(cx), cy_(cy), caption_(std::move(caption)) {}

dialog_template_builder& dialog_template_builder::font(WORD points, std::u16string face) {
  // The flag and the font fields go together: a reader expects the size and face name exactly when
  // DS_SETFONT is set.
  style_ |= DS_SETFONT;
  points_ = points;
  face_ = std::move(face);
  return *this;
}

dialog_template_builder& dialog_template_builder::control(const control_item& c) {
  controls_.push_back(c);
  return *this;
}

LPCDLGTEMPLATEW dialog_template_builder::get() {
  writer w;
  w.dword(style_);
  w.dword(0);
  w.word(static_cast<WORD>(controls_.size()));
  for (short v : {x_, y_, cx_, cy_}) w.word(static_cast<WORD>(v));
  w.word(0);  // no menu
  w.word(0);  // the dialog class
  w.text(caption_);
  if (style_ & DS_SETFONT) {
    w.word(points_);
    w.text(face_);
  }
  for (const auto& c : controls_) {
    // Each control starts on a DWORD boundary. With the caption "Probe" and the font "MS Shell
    // Dlg" the header takes 31 words, so one zero word brings it to 32.
    w.align_dword();
    w.dword(c.style);
    w.dword(0);
    for (short v : {c.x, c.y, c.cx, c.cy}) w.word(static_cast<WORD>(v));
    w.word(c.id);
    // The mark 0xFFFF in place of a string says that the next word is a class ordinal.
    if (c.class_ordinal) {
      w.word(0xFFFF);
      w.word(c.class_ordinal);
    } else {
      w.text(c.class_name);
    }
    w.text(c.text);
    w.word(0);  // no creation data
  }
  // Rounds up to whole DWORDs: 31 words need 16, the last half zero. size() includes that padding.
  storage_.assign((w.words.size() + 1) / 2, 0);
  std::memcpy(storage_.data(), w.words.data(), w.words.size() * sizeof(WORD));
  return reinterpret_cast<LPCDLGTEMPLATEW>(storage_.data());
}

std::vector<BYTE> resource_image(WORD id, LPCDLGTEMPLATEW tmpl, size_t size) {
  std::vector<BYTE> image;
  auto put = [&](const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    image.insert(image.end(), b, b + n);
  };
  auto entry = [&](WORD type, WORD name, const void* data, DWORD data_size, WORD flags, WORD language) {
    // The fields written below, from the data size to the characteristics, add up to 32 bytes.
    const DWORD header_size = 32;
    const WORD ordinal_mark = 0xFFFF;
    const DWORD zero = 0;
    put(&data_size, 4);
    put(&header_size, 4);
    put(&ordinal_mark, 2);
    put(&type, 2);
    put(&ordinal_mark, 2);
    put(&name, 2);
    put(&zero, 4);  // data version
    put(&flags, 2);
    put(&language, 2);
    put(&zero, 4);  // version
    put(&zero, 4);  // characteristics
    // The padding that follows aligns the next entry and is not counted in data_size.
    put(data, data_size);
    while (image.size() % 4) image.push_back(0);
  };
  entry(0, 0, nullptr, 0, 0, 0);  // the format's empty first entry
  entry(5, id, tmpl, static_cast<DWORD>(size), 0x1030, 1033);
  return image;
}

}  // namespace window_tests
