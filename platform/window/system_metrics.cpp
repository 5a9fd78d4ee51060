#include <ce_internal/font_metrics.h>

#include <ce_internal/window_manager.h>

#include <cstdint>

namespace {

// The device's light scheme, indexed by colour number.
constexpr COLORREF system_colours[] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(128, 128, 128), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(224, 224, 224), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(255, 255, 255), RGB(0, 0, 0),
};
constexpr int colour_count = sizeof(system_colours) / sizeof(system_colours[0]);

int colour_number(int index) {
  const int number = index & ~SYS_COLOR_INDEX_FLAG;
  return number >= 0 && number < colour_count ? number : -1;
}

int scaled(int pixels_at_96_dpi) { return MulDiv(pixels_at_96_dpi, ce::internal::current_screen().dpi, 96); }

}  // namespace

DWORD WINAPI GetSysColor(int nIndex) {
  const int n = colour_number(nIndex);
  return n < 0 ? 0 : system_colours[n];
}

// Nothing is drawn yet, so a system brush is a stable handle that names its colour.
HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  const int n = colour_number(nIndex);
  return n < 0 ? nullptr : reinterpret_cast<HBRUSH>(const_cast<COLORREF*>(&system_colours[n]));
}

int WINAPI GetSystemMetrics(int nIndex) {
  const auto screen = ce::internal::current_screen();
  switch (nIndex) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return scaled(13);
    case SM_CYCAPTION: return screen.top_bar.bottom - screen.top_bar.top;
    case SM_CYMENU: return screen.menu_bar.bottom - screen.menu_bar.top;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return scaled(3);
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON: return scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return scaled(16);
    default: return 0;
  }
}

BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT, PVOID pvParam, UINT) {
  if (uiAction == SPI_GETWORKAREA && pvParam) {
    *static_cast<RECT*>(pvParam) = ce::internal::current_screen().visible_desktop;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  int64_t divisor = nDenominator;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  // Rounded half away from zero, as on the device.
  const int64_t result = product >= 0 ? (product + divisor / 2) / divisor : -((divisor / 2 - product) / divisor);
  return result > INT32_MAX || result < INT32_MIN ? -1 : static_cast<int>(result);
}

LONG WINAPI GetDialogBaseUnits() {
  const SIZE units =
      ce::display::dialog_base_units(ce::display::default_dialog_font(), ce::internal::current_screen().dpi);
  return MAKELONG(units.cx, units.cy);
}
