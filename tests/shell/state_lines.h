// What a control adds to the window tree's text form about itself, split up for the tests.
#pragma once

#include <ce_internal/window_description.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace shell_tests {

inline std::vector<std::string> state_lines(HWND hwnd) {
  std::string text;
  SendMessageW(hwnd, CEM_DESCRIBE_STATE, reinterpret_cast<WPARAM>(&text), 0);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line that starts with the prefix ("" when none does).
inline std::string line_starting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return line;
  return "";
}

// The value of key=value in a line, up to the next space ("" when the key is missing).
inline std::string field(const std::string& line, const std::string& key) {
  const std::string marker = " " + key + "=";
  const size_t at = line.find(marker);
  if (at == std::string::npos) return "";
  const size_t from = at + marker.size();
  return line.substr(from, line.find(' ', from) - from);
}

}  // namespace shell_tests
