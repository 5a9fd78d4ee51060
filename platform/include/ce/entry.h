// The program's entry point, called by the platform's process start-up.
#pragma once

#include <ce/types.h>

// hInstance is the executable's module, hPrevInstance is always null, lpCmdLine holds the program's
// arguments joined by single spaces (empty when there are none), nShowCmd is SW_SHOW. The result becomes
// the process's exit status.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);
