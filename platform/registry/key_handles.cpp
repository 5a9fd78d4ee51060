/*
 * Keeps a process-wide table from handle values to key paths, with one mutex guarding its entries
 * and the next value. Paths are copied in when a handle is opened and copied out when it is
 * resolved, so callers hold no references into the table. Whether a key still exists in the store
 * is not checked here.
 */
#include "key_handles.h"

#include <mutex>
#include <unordered_map>

namespace ce::registry {
namespace {

struct handle_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, key_path> keys;
  uintptr_t next = 0x1000;  // far below the predefined roots; steps of 4 like the device's handles
};

handle_table& table() {
  static handle_table* t = new handle_table;  // never destroyed: keys may be closed during exit
  return *t;
}

}  // namespace

HKEY open_handle(const key_path& path) {
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const uintptr_t value = t.next;
  t.next += 4;
  t.keys.emplace(value, path);
  return reinterpret_cast<HKEY>(value);
}

bool resolve_handle(HKEY hKey, key_path* path) {
  root_key root;
  // Predefined roots have no entry in the table, so they resolve before the lock is taken.
  if (predefined_root(hKey, &root)) {
    *path = key_path{root, {}};
    return true;
  }
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto it = t.keys.find(reinterpret_cast<uintptr_t>(hKey));
  if (it == t.keys.end()) return false;
  *path = it->second;
  return true;
}

bool close_handle(HKEY hKey) {
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.keys.erase(reinterpret_cast<uintptr_t>(hKey)) != 0;
}

}  // namespace ce::registry
