// Whether the program saved its settings ("Done", OK): its key exists in the registry of the test's
// environment (test_environment's private registry directory).
#pragma once

#include <windows.h>

inline const char16_t* const app_settings_key = u"Software\\WTL\\Orvantis";

inline bool app_settings_saved() {
  HKEY key = nullptr;
  const LONG r = RegOpenKeyExW(HKEY_CURRENT_USER, app_settings_key, 0, KEY_READ, &key);
  if (r == ERROR_SUCCESS) RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

inline void forget_app_settings() { RegDeleteKeyW(HKEY_CURRENT_USER, app_settings_key); }
