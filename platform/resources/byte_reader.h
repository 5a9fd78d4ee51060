// Bounds-checked little-endian reading of compiled resource data: every read fails rather than run past
// the end, and a failed read leaves the reader failed.
#pragma once

#include <ce/types.h>
#include <ce_internal/dialog_template.h>

#include <cstddef>
#include <string>

namespace ce::internal {

class byte_reader {
 public:
  byte_reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  size_t offset() const { return offset_; }
  size_t remaining() const { return ok_ ? size_ - offset_ : 0; }
  const BYTE* position() const { return data_ + offset_; }

  WORD u16();
  DWORD u32();
  BYTE u8();
  // Moves on by n bytes.
  void skip(size_t n);
  // Moves on to the next offset that is a multiple of the alignment; offsets count from the start.
  void align(size_t alignment);
  // A zero-terminated UTF-16 string; the terminator is consumed and not kept.
  std::u16string text();
  // 0xFFFF and an ordinal, or a zero-terminated string (0x0000 alone: the empty string).
  sz_or_ord name_or_ordinal();

 private:
  bool take(size_t n);

  const BYTE* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace ce::internal
