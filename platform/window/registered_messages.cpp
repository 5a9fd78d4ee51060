/*
 * Gives each distinct string one message number from 0xC000 to 0xFFFF and returns the same number
 * whenever that string is registered again in this process.
 */
#include "window_state.h"

#include <map>

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex lock;
  static std::map<std::u16string, UINT> ids;
  static UINT next_id = 0xC000;
  std::lock_guard<std::mutex> guard(lock);
  // Case is folded first, so "Ping" and "PING" share a number.
  const std::u16string key = ce::window::fold_case(lpString);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  if (next_id > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  ids.emplace(key, next_id);
  return next_id++;
}
