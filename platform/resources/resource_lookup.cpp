/*
 * Walks a module's entries in order, comparing type and then name, and keeps the match whose
 * language ranks highest. A wanted identifier may be an ordinal packed in the pointer or a text,
 * and one matcher handles both forms. The walk also remembers whether the type occurred at all,
 * which decides the error when nothing fits.
 */
#include "resource_lookup.h"

#include <ce/kernel.h>
#include <ce/resources.h>

#include <optional>

namespace ce::internal {

namespace {

constexpr WORD user_language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// "#123" names ordinal 123, as a string name.
std::optional<WORD> ordinal_in_text(LPCWSTR text) {
  if (text[0] != u'#' || text[1] == 0) return std::nullopt;
  DWORD value = 0;
  for (LPCWSTR c = text + 1; *c != 0; ++c) {
    if (*c < u'0' || *c > u'9') return std::nullopt;
    value = value * 10 + static_cast<DWORD>(*c - u'0');
    // Checked after each digit so that value cannot overflow; "#70000" is therefore no ordinal and
    // is compared as plain text.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<WORD>(value);
}

bool matches(const sz_or_ord& field, LPCWSTR wanted) {
  std::optional<WORD> ordinal;
  if (IS_INTRESOURCE(wanted))
    ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
  else
    ordinal = ordinal_in_text(wanted);
  // Ordinal 0 matches nothing, which also covers a null name or type.
  if (ordinal) return field.is_ordinal && field.ordinal == *ordinal && *ordinal != 0;
  return !field.is_ordinal && !field.text.empty() && _wcsicmp(field.text.c_str(), wanted) == 0;
}

int language_rank(WORD language) {
  if (language == user_language) return 3;
  if (PRIMARYLANGID(language) == PRIMARYLANGID(user_language)) return 2;
  if (PRIMARYLANGID(language) == LANG_NEUTRAL) return 1;
  return 0;
}

}  // namespace

const resource_entry* find_resource_entry(const resource_module& module, LPCWSTR name, LPCWSTR type, DWORD* error) {
  const resource_entry* best = nullptr;
  bool type_seen = false;
  for (const resource_entry& entry : module.entries) {
    if (!matches(entry.type, type)) continue;
    type_seen = true;
    if (!matches(entry.name, name)) continue;
    // Strictly greater, so the first of equally ranked entries wins; a language of rank 0 is still
    // returned when nothing better exists.
    if (best == nullptr || language_rank(entry.language) > language_rank(best->language)) best = &entry;
  }
  if (best == nullptr) *error = type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
  return best;
}

}  // namespace ce::internal
