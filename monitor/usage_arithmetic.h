// Conversions of the sampling pass: thread times to milliseconds, milliseconds to whole percentages.
#pragma once

#include <windows.h>

// Whole milliseconds of a count of 100 ns units (low 32 bits of the quotient).
DWORD filetime_to_ms(const FILETIME& time);

// Whether a later reading of a thread's time is below an earlier one (the id now names another thread).
bool filetime_went_back(const FILETIME& earlier, const FILETIME& later);

// ms as a whole percentage of elapsed, in single precision (quotient first, then times 100), truncated.
// An empty span gives 0.
DWORD percent_of(DWORD ms, DWORD elapsed);
