// Owns one toolhelp snapshot and closes it however the walk over it ends.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

class toolhelp_snapshot {
 public:
  explicit toolhelp_snapshot(DWORD flags) : m_handle(CreateToolhelp32Snapshot(flags, 0)) {}
  ~toolhelp_snapshot() {
    if (valid()) CloseToolhelp32Snapshot(m_handle);
  }
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return m_handle; }

 private:
  toolhelp_snapshot(const toolhelp_snapshot&) = delete;
  toolhelp_snapshot& operator=(const toolhelp_snapshot&) = delete;

  HANDLE m_handle;
};
