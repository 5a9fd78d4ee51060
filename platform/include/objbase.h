#pragma once
#include <windows.h>
#include <ce/com.h>
