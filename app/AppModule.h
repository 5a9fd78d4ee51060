// The process's one application module, defined in the WinMain unit.
#pragma once

#include <atlbase.h>
#include <atlapp.h>

extern CAppModule _Module;
