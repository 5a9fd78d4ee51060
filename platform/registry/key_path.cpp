#include "key_path.h"

#include <ce_internal/case_fold.h>

namespace ce::registry {
namespace {

// The device's limit on one key name.
constexpr size_t max_name_units = 255;

std::u16string folded(const std::u16string& name) { return ce::internal::fold_case(name); }

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether the unit at p, about to join the name `before`, is half of a surrogate pair without its other half.
bool unpaired_surrogate(const WCHAR* p, const std::u16string& before) {
  if (is_high_surrogate(*p)) return !is_low_surrogate(p[1]);
  return is_low_surrogate(*p) && (before.empty() || !is_high_surrogate(before.back()));
}

}  // namespace

bool predefined_root(HKEY hKey, root_key* root) {
  if (hKey == HKEY_CLASSES_ROOT) *root = root_key::classes_root;
  else if (hKey == HKEY_CURRENT_USER) *root = root_key::current_user;
  else if (hKey == HKEY_LOCAL_MACHINE) *root = root_key::local_machine;
  else if (hKey == HKEY_USERS) *root = root_key::users;
  else return false;
  return true;
}

bool parse_subkey(LPCWSTR subkey, std::vector<std::u16string>* names, LONG* error) {
  names->clear();
  if (!subkey || !*subkey) return true;
  if (*subkey == u'\\') {
    *error = ERROR_BAD_PATHNAME;
    return false;
  }
  std::u16string current;
  for (const WCHAR* p = subkey;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (current.empty()) {
        if (*p == 0) return true;  // trailing backslash
        *error = ERROR_BAD_PATHNAME;
        return false;
      }
      names->push_back(current);
      current.clear();
      if (*p == 0 || (p[1] == 0)) return true;
      continue;
    }
    // The store keeps names as UTF-8, where half a surrogate pair cannot be written: such a key would be
    // reported made and then never found again.
    if (current.size() == max_name_units || unpaired_surrogate(p, current)) {
      *error = ERROR_INVALID_PARAMETER;
      return false;
    }
    current.push_back(*p);
  }
}

key_path child_path(const key_path& base, const std::vector<std::u16string>& names) {
  key_path out = base;
  out.names.insert(out.names.end(), names.begin(), names.end());
  return out;
}

std::u16string path_identity(const key_path& path) {
  std::u16string id(1, static_cast<char16_t>(u'0' + static_cast<int>(path.root)));
  for (const auto& name : path.names) id += u'\\' + folded(name);
  return id;
}

bool is_within(const key_path& path, const key_path& ancestor) {
  if (path.root != ancestor.root || path.names.size() < ancestor.names.size()) return false;
  for (size_t i = 0; i < ancestor.names.size(); ++i) {
    if (folded(path.names[i]) != folded(ancestor.names[i])) return false;
  }
  return true;
}

}  // namespace ce::registry
