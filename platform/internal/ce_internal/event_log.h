// A line-per-event log of what the stand-in did, for tests and benchmarks that watch a program from
// outside. Written only when the setting CEPLAT_EVENT_LOG names a file; each line starts with the
// CLOCK_MONOTONIC time in microseconds and the process id.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ce::internal {

bool event_log_enabled();
// The event's text is escaped as by event_log_text, so that no text from elsewhere can start a line.
void log_event(const char* format, ...) __attribute__((format(printf, 1, 2)));

// text as it goes into a log line: control characters (C0, DEL, C1, line and paragraph separators) as
// \n, \r, \t or \xHH / \uHHHH, backslash and double quote as \\ and \", bytes that are not UTF-8 as \xHH;
// cut to at most max_bytes without splitting a character or an escape.
std::string event_log_text(std::string_view text, size_t max_bytes);

}  // namespace ce::internal
