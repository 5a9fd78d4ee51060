/*
 * Reads values by moving an offset over the data, with take as the shared bounds check. Once a
 * read fails, ok_ stays false and later reads give zero or empty text, so callers can run a series
 * of reads and test ok() at the end.
 */
#include "byte_reader.h"

namespace ce::internal {

bool byte_reader::take(size_t n) {
  // offset_ never exceeds size_, so this subtraction cannot wrap, while offset_ + n could for a
  // huge n.
  if (!ok_ || n > size_ - offset_) {
    ok_ = false;
    return false;
  }
  offset_ += n;
  return true;
}

BYTE byte_reader::u8() {
  const size_t at = offset_;
  return take(1) ? data_[at] : 0;
}

WORD byte_reader::u16() {
  const size_t at = offset_;
  if (!take(2)) return 0;
  return static_cast<WORD>(data_[at] | (data_[at + 1] << 8));
}

DWORD byte_reader::u32() {
  const DWORD low = u16();
  const DWORD high = u16();
  return low | (high << 16);
}

void byte_reader::skip(size_t n) { take(n); }

void byte_reader::align(size_t alignment) {
  const size_t misalignment = offset_ % alignment;
  if (misalignment != 0) take(alignment - misalignment);
}

std::u16string byte_reader::text() {
  std::u16string result;
  for (;;) {
    const WORD unit = u16();
    if (!ok_ || unit == 0) return ok_ ? result : std::u16string();
    result.push_back(static_cast<char16_t>(unit));
  }
}

sz_or_ord byte_reader::name_or_ordinal() {
  sz_or_ord result;
  const size_t start = offset_;
  if (u16() == 0xFFFF) {
    result.is_ordinal = true;
    result.ordinal = u16();
    return result;
  }
  if (!ok_) return result;
  // The unit read was the start of a string, so step back and let text() read it again.
  offset_ = start;
  result.text = text();
  return result;
}

}  // namespace ce::internal
