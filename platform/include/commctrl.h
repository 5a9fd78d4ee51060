#pragma once
#include <windows.h>
#include <ce/commctrl.h>
