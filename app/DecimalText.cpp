#include "DecimalText.h"

#include <algorithm>

CDecimalText::CDecimalText(unsigned long long value, WCHAR suffix) {
  WCHAR* end = m_text;
  do {
    *end++ = static_cast<WCHAR>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::reverse(m_text, end);
  if (suffix != 0) *end++ = suffix;
  *end = 0;
}
