#include <ce_internal/case_fold.h>

#include <algorithm>
#include <iterator>

namespace ce::internal {
namespace {

struct fold_pair {
  char16_t from;
  char16_t to;
};

constexpr fold_pair fold_table[] = {
#include "case_fold_table.inc"
};

}  // namespace

char16_t fold_unit(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
  auto it = std::lower_bound(std::begin(fold_table), std::end(fold_table), c,
                             [](const fold_pair& p, char16_t value) { return p.from < value; });
  return it != std::end(fold_table) && it->from == c ? it->to : c;
}

std::u16string fold_case(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = fold_unit(c);
  return out;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return fold_unit(x) == fold_unit(y); });
}

int compare_ignoring_case(const char16_t* a, const char16_t* b) {
  while (*a && fold_unit(*a) == fold_unit(*b)) ++a, ++b;
  return static_cast<int>(fold_unit(*a)) - static_cast<int>(fold_unit(*b));
}

}  // namespace ce::internal
