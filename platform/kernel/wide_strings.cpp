#include <windows.h>

size_t wcslen(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return static_cast<int>(*a) - static_cast<int>(*b);
}

namespace {
// Folds ASCII letters only; the device's comparisons of names work the same way for Latin text.
WCHAR fold(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c; }
}  // namespace

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
  while (*a && fold(*a) == fold(*b)) ++a, ++b;
  return static_cast<int>(fold(*a)) - static_cast<int>(fold(*b));
}

WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}
