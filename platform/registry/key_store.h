// The keys of this user's registry, kept in one file on disk that every process of the user shares.
// Each change runs under an exclusive file lock and replaces the file by an atomic rename, so concurrent
// processes never see a half-written store nor lose each other's keys.
#pragma once

#include "key_path.h"

#include <windows.h>

#include <string>

namespace ce::registry {

// $CEPLAT_REGISTRY_DIR, else $XDG_CONFIG_HOME/ceplat, else ~/.config/ceplat (read on every call).
// A folder there that is a link, belongs to another user or may be changed by others is refused: every
// call then fails with ERROR_ACCESS_DENIED.
std::string store_directory();

// Results are system error codes. Roots always exist.
// ERROR_KEY_DELETED when the key `must_exist` (the handle's key that path is named from) has gone.
LONG key_exists(const key_path& must_exist, const key_path& path, bool* exists);
// Creates path and any missing key above it. *created tells whether path itself was new.
LONG create_key(const key_path& must_exist, const key_path& path, bool* created);
// Removes path and every key below it; ERROR_FILE_NOT_FOUND when it does not exist.
LONG delete_key_tree(const key_path& path);

}  // namespace ce::registry
