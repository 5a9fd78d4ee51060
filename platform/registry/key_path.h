// Registry key paths: a predefined root and the names below it, compared without regard to case.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce::registry {

enum class root_key { classes_root, current_user, local_machine, users };

struct key_path {
  root_key root = root_key::current_user;
  std::vector<std::u16string> names;  // empty: the root itself
};

// The root that a predefined handle stands for; false for any other handle.
bool predefined_root(HKEY hKey, root_key* root);

// Splits a subkey text into names. A trailing backslash is ignored; a leading one, an empty name in the
// middle, a name longer than the device allows and half a surrogate pair are refused with the system error
// code in *error.
bool parse_subkey(LPCWSTR subkey, std::vector<std::u16string>* names, LONG* error);

// The key below base named by names.
key_path child_path(const key_path& base, const std::vector<std::u16string>& names);

// Case-insensitive identity of a path (the same for names that differ only in case).
std::u16string path_identity(const key_path& path);
// Whether ancestor is path itself or one of its ancestors.
bool is_within(const key_path& path, const key_path& ancestor);

}  // namespace ce::registry
