#pragma once
#include <windows.h>
#include <ce/shell.h>
