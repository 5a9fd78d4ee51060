/*
 * Maps the generic-text literal macros to the platform's TEXT macro.
 */
#pragma once
#include <ce/types.h>
#define _T(x) TEXT(x)
#define _TEXT(x) TEXT(x)
