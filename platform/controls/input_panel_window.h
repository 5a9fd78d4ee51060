// The input panel's window (ce::internal::input_panel_class).
#pragma once

#include <windows.h>

namespace ce::controls {

LRESULT CALLBACK input_panel_procedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace ce::controls
