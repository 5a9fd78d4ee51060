// The records that one sampling pass hands to its callback.
#pragma once

#include <windows.h>

#include <boost/function.hpp>

#include <map>
#include <string>

// One process's share of one pass, in whole percentages of the elapsed ticks (truncated, not clamped).
struct process_usage {
  DWORD kernel_percent;
  DWORD user_percent;
};

// Executable name (compared by character code) to its usage; one entry per name.
typedef std::map<std::basic_string<WCHAR>, process_usage> usage_map;

// Called on the worker thread once per pass with the pass's map and the total percentage.
typedef boost::function<void(const usage_map&, unsigned int)> usage_callback;
