// A WinMain that writes what the process entry gave it and returns the result its command line names:
// "fail" gives E_FAIL, "invalid" E_INVALIDARG, anything else 7.
#include <ce_internal/utf.h>
#include <windows.h>
#include <ce/entry.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd) {
  const std::u16string line(lpCmdLine);
  std::printf("instance=%d previous=%d show=%d line=[%s] units=%zu\n", hInstance == GetModuleHandleW(nullptr),
              hPrevInstance == nullptr, nShowCmd, ce::internal::utf16_to_utf8(line).c_str(), line.size());
  std::fflush(stdout);
  if (line == u"fail") return E_FAIL;
  if (line == u"invalid") return E_INVALIDARG;
  return 7;
}
