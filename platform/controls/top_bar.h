// The shell's top bar window (ce::internal::top_bar_class).
#pragma once

#include <windows.h>

namespace ce::controls {

LRESULT CALLBACK top_bar_procedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace ce::controls
