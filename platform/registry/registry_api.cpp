// The registry calls: argument checks and handles here, the keys themselves in the store.
#include "key_handles.h"
#include "key_path.h"
#include "key_store.h"

#include <windows.h>

namespace ce::registry {
namespace {

constexpr DWORD known_create_options =
    REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK | REG_OPTION_BACKUP_RESTORE | REG_OPTION_OPEN_LINK;

// The key named by hKey and subkey, or the error code of the first thing wrong with them.
LONG resolve(HKEY hKey, LPCWSTR subkey, key_path* base, key_path* target) {
  // The handle is checked before the subkey, so when both are bad the caller gets
  // ERROR_INVALID_HANDLE.
  if (!resolve_handle(hKey, base)) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string> names;
  LONG error = ERROR_SUCCESS;
  if (!parse_subkey(subkey, &names, &error)) return error;
  *target = child_path(*base, names);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace ce::registry

using namespace ce::registry;

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR /*lpClass*/, DWORD dwOptions,
                            REGSAM /*samDesired*/, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // Only a null subkey is refused; an empty one passes and makes target equal to base, which then
  // opens the key of hKey again.
  if (!lpSubKey || Reserved != 0 || (dwOptions & ~known_create_options) != 0) return ERROR_INVALID_PARAMETER;
  key_path base, target;
  if (const LONG e = resolve(hKey, lpSubKey, &base, &target); e != ERROR_SUCCESS) return e;
  bool created = false;
  // base goes along so that a handle whose key has been deleted gives ERROR_KEY_DELETED instead of
  // bringing its missing parents back.
  if (const LONG e = create_key(base, target, &created); e != ERROR_SUCCESS) return e;
  *phkResult = open_handle(target);
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM /*samDesired*/, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if ((ulOptions & ~static_cast<DWORD>(REG_OPTION_OPEN_LINK)) != 0) return ERROR_INVALID_PARAMETER;
  key_path base, target;
  // A null subkey is allowed here, unlike in RegCreateKeyExW: it adds no names, so the caller gets
  // a second handle to the same key, to be closed separately.
  if (const LONG e = resolve(hKey, lpSubKey, &base, &target); e != ERROR_SUCCESS) return e;
  bool exists = false;
  if (const LONG e = key_exists(base, target, &exists); e != ERROR_SUCCESS) return e;
  // key_exists reports a missing target through exists, not through its result, so success alone
  // does not mean the key is there.
  if (!exists) return ERROR_FILE_NOT_FOUND;
  *phkResult = open_handle(target);
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  key_path ignored;
  // Closing a root succeeds and does nothing; close_handle would not find it and the call would
  // fail.
  if (predefined_root(hKey, &ignored.root)) return ERROR_SUCCESS;
  return close_handle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  key_path base, target;
  if (const LONG e = resolve(hKey, lpSubKey, &base, &target); e != ERROR_SUCCESS) return e;
  // With an empty subkey the target is the key of hKey itself. Below a root that is allowed, and
  // the key goes with its whole subtree.
  if (target.names.empty()) return ERROR_ACCESS_DENIED;  // the roots stay
  return delete_key_tree(target);
}
