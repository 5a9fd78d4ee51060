// The report-view list control ("SysListView32").
#pragma once

#include <windows.h>

namespace ce::controls {

LRESULT CALLBACK list_view_procedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace ce::controls
