// COM start-up and shut-down, counted per thread.
#pragma once

#include <ce/types.h>

typedef enum tagCOINIT {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
} COINIT;

// S_OK on a thread's first call, S_FALSE for each further call in the same concurrency model,
// RPC_E_CHANGED_MODE (not counted) in the other one, E_INVALIDARG for a non-null reserved pointer or
// unknown flags. Every successful call needs its CoUninitialize.
HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void WINAPI CoUninitialize();
