// The process entry: hands the program's arguments to WinMain as the device's one command line.
#include <ce/entry.h>
#include <ce_internal/utf.h>
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  std::u16string command_line = ce::internal::utf8_to_utf16(joined);
  // The exit status keeps the low 8 bits of the result, as the host's process exit does.
  return WinMain(GetModuleHandleW(nullptr), nullptr, command_line.data(), SW_SHOW);
}
