// Grants the calling thread access to all processes for the guard's lifetime.
#pragma once

#include <windows.h>

class proc_permissions_guard {
 public:
  proc_permissions_guard();
  ~proc_permissions_guard();

 private:
  proc_permissions_guard(const proc_permissions_guard&) = delete;
  proc_permissions_guard& operator=(const proc_permissions_guard&) = delete;

  DWORD m_saved;
};
