// The text of a number as the dialog shows it: decimal digits, no sign, no separators, an optional suffix.
#pragma once

#include <windows.h>

class CDecimalText {
 public:
  // Kept in the object itself, so that writing a number never allocates.
  explicit CDecimalText(unsigned long long value, WCHAR suffix = 0);

  LPCWSTR c_str() const { return m_text; }

 private:
  // The 20 digits of the largest value, the suffix and the terminator.
  WCHAR m_text[22];
};
