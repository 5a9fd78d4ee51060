#pragma once
#include <windows.h>
// placeholder: toolhelp declarations
