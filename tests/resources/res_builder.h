// Hand-made compiled resource images, for the files and resources a resource compiler would never write.
#pragma once

#include <ce_internal/dialog_template.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

using ce::internal::sz_or_ord;

inline sz_or_ord ord(WORD value) { return sz_or_ord{true, value, {}}; }
inline sz_or_ord str(std::u16string text) { return sz_or_ord{false, 0, std::move(text)}; }

inline void put16(std::vector<BYTE>& out, WORD value) {
  out.push_back(BYTE(value));
  out.push_back(BYTE(value >> 8));
}
inline void put32(std::vector<BYTE>& out, DWORD value) {
  put16(out, WORD(value));
  put16(out, WORD(value >> 16));
}
inline void patch32(std::vector<BYTE>& out, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) out[at + i] = BYTE(value >> (8 * i));
}
inline void pad4(std::vector<BYTE>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

inline void put_name(std::vector<BYTE>& out, const sz_or_ord& name) {
  if (name.is_ordinal) {
    put16(out, 0xFFFF);
    put16(out, name.ordinal);
    return;
  }
  for (char16_t c : name.text) put16(out, c);
  put16(out, 0);
}

// One entry: header, data, padding to a DWORD.
inline std::vector<BYTE> res_entry(const sz_or_ord& type, const sz_or_ord& name, const std::vector<BYTE>& data,
                                   WORD language = 1033) {
  std::vector<BYTE> header;
  put32(header, DWORD(data.size()));
  put32(header, 0);  // header size, patched below
  put_name(header, type);
  put_name(header, name);
  pad4(header);
  put32(header, 0);       // data version
  put16(header, 0x1030);  // memory flags
  put16(header, language);
  put32(header, 0);  // version
  put32(header, 0);  // characteristics
  patch32(header, 4, DWORD(header.size()));
  header.insert(header.end(), data.begin(), data.end());
  pad4(header);
  return header;
}

// A file: the empty first entry, then the given entries.
inline std::vector<BYTE> res_image(std::initializer_list<std::vector<BYTE>> entries) {
  std::vector<BYTE> image = res_entry(ord(0), ord(0), {}, 0);
  for (const auto& entry : entries) image.insert(image.end(), entry.begin(), entry.end());
  return image;
}

inline std::vector<BYTE> words(std::initializer_list<WORD> values) {
  std::vector<BYTE> out;
  for (WORD w : values) put16(out, w);
  return out;
}
