#include <ce_internal/font_metrics.h>

#include <ce_internal/window_manager.h>

#include <cstdint>

namespace {

// At 192 dpi 13 pixels become 26; at 120 dpi they become 16.25, rounded to 16.
int scaled(int pixels_at_96_dpi) { return MulDiv(pixels_at_96_dpi, ce::internal::current_screen().dpi, 96); }

}  // namespace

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
    // Borders and edges keep their pixel width at any dpi, unlike the scaled sizes around them.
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
  // -1 reports both a zero divisor and a result that does not fit in 32 bits; it can also be a
  // genuine result.
  if (nDenominator == 0) return -1;
  // Widened before multiplying, so the product of two 32-bit numbers cannot overflow.
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  int64_t divisor = nDenominator;
  // Moving the sign into the product leaves one rounding rule per sign: 5 * 1 / 2 gives (5 + 1) /
  // 2 = 3, and -5 * 1 / 2 gives -((1 + 5) / 2) = -3.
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
  // The horizontal unit goes in the low word and the vertical unit in the high word.
  return MAKELONG(units.cx, units.cy);
}
