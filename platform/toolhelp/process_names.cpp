/*
 * Turns raw name bytes from the process file system into text that fits a snapshot record.
 */
#include "process_names.h"

#include <ce_internal/utf.h>
#include <windows.h>

namespace ce::toolhelp {
namespace {

constexpr std::string_view deleted_mark = " (deleted)";
constexpr size_t longest_record_text = MAX_PATH - 1;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

std::string_view executable_file_name(std::string_view target) {
  // The size must exceed the mark's, so a target that is nothing but the mark keeps it.
  if (target.size() > deleted_mark.size() && target.substr(target.size() - deleted_mark.size()) == deleted_mark)
    target.remove_suffix(deleted_mark.size());
  const size_t slash = target.rfind('/');
  return slash == std::string_view::npos ? target : target.substr(slash + 1);
}

std::u16string cut_to_record(std::u16string text) {
  if (text.size() <= longest_record_text) return text;
  size_t keep = longest_record_text;
  // If unit 259 opens a surrogate pair, its other half would be cut off, so only 258 units stay.
  if (is_high_surrogate(text[keep - 1])) --keep;
  text.resize(keep);
  return text;
}

std::u16string record_text(std::string_view utf8) { return cut_to_record(ce::internal::utf8_to_utf16(utf8)); }

}  // namespace ce::toolhelp
