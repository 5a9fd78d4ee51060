// Reading another process's window tree (the text form of ce_internal/window_description.h) through
// its window socket. Read-only: the request names nothing and changes nothing in the answering process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace ce::internal {

// The most that describe_windows() returns, and the most that one answer over the socket carries.
// A text that was cut ends in the line "truncated limit=<bytes>" and holds only whole lines before it.
constexpr size_t max_description_bytes = 1024 * 1024;
constexpr size_t max_remote_description_bytes = 128 * 1024;

// The line that ends a cut text, and text cut to at most limit bytes as described above (a limit too
// small for even that line gives the line alone).
std::string truncation_line(size_t limit);
std::string cut_description(std::string text, size_t limit);

// The window tree of the process that owns top_level (a window of another process of this user).
// False, with *out untouched, when that process cannot be reached or gives no well-formed answer.
bool describe_remote(HWND top_level, std::string* out);

}  // namespace ce::internal
