// The run time's debug report: assertion failures and traces of debug builds.
#pragma once

#include <ce/types.h>

// Reports a failed assertion (file, line, expression; expression may be null) through the debug output.
// The caller's code runs on after it.
void ce_debug_report_assert(const char* file, int line, const char* expression);
// Formats like printf into the debug output.
void ce_debug_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
