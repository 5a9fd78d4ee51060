// A line-per-event log of what the stand-in did, for tests and benchmarks that watch a program from
// outside. Written only when the setting CEPLAT_EVENT_LOG names a file; each line starts with the
// CLOCK_MONOTONIC time in microseconds and the process id.
#pragma once

namespace ce::internal {

bool event_log_enabled();
void log_event(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ce::internal
