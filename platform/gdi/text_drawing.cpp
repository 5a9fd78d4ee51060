#include "device_context.h"
#include "text_layout.h"

#include <ce_internal/font_metrics.h>

#include <ce_internal/window_manager.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace ce::gdi {
namespace {

std::u16string text_of(LPCWSTR text, int count) {
  if (!text) return {};
  if (count < 0) return std::u16string(text);
  return std::u16string(text, static_cast<size_t>(count));
}

// '&' marks the next character as the mnemonic and is not shown; "&&" shows one '&'.
std::u16string without_prefixes(const std::u16string& text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    shown += text[i];
  }
  return shown;
}

int screen_dpi() { return ce::internal::current_screen().dpi; }

HFONT font_of(HDC hdc) {
  HFONT font = nullptr;
  with_dc(hdc, [&](device_context& dc) { font = dc.state.font; });
  return font;
}

void set_colour(cairo_t* cr, COLORREF colour) {
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// Draws the laid-out text with its top-left at (x, y), inside clip when given, over the background
// colour when the background mode is opaque.
void show_layout(HDC hdc, PangoLayout* layout, int64_t x, int64_t y, SIZE size, const RECT* clip) {
  with_dc(hdc, [&](device_context& dc) {
    cairo_save(dc.cr);
    if (clip) {
      add_rectangle(dc.cr, *clip);
      cairo_clip(dc.cr);
    }
    const RECT box{in_range(x), in_range(y), in_range(x + size.cx), in_range(y + size.cy)};
    if (dc.state.background_mode == OPAQUE) fill_rect(dc.cr, box, dc.state.background_colour);
    // Text that starts beyond reach of the screen cannot reach it: a line is far shorter than that.
    double left = box.left, top = box.top, right = box.left, bottom = box.top;
    if (within_reach(dc.cr, &left, &top, &right, &bottom)) {
      set_colour(dc.cr, dc.state.text_colour);
      cairo_move_to(dc.cr, box.left, box.top);
      pango_cairo_show_layout(dc.cr, layout);
    }
    cairo_restore(dc.cr);
  });
}

SIZE layout_size(PangoLayout* layout, int line_height) {
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  return SIZE{width, line_height};
}

// In 64 bits: the rectangle may span the whole range.
int64_t aligned_x(const RECT& r, LONG width, UINT format) {
  if (format & DT_CENTER) return r.left + (int64_t(r.right) - r.left - width) / 2;
  if (format & DT_RIGHT) return int64_t(r.right) - width;
  return r.left;
}

int64_t aligned_y(const RECT& r, LONG height, UINT format) {
  if (!(format & DT_SINGLELINE)) return r.top;
  if (format & DT_VCENTER) return r.top + (int64_t(r.bottom) - r.top - height) / 2;
  if (format & DT_BOTTOM) return int64_t(r.bottom) - height;
  return r.top;
}

// A width for Pango, whose units are PANGO_SCALE to the pixel in an int.
int pango_width(const RECT& r) {
  const int64_t pixels = std::max<int64_t>(int64_t(r.right) - r.left, 0);
  return static_cast<int>(std::min<int64_t>(pixels, INT32_MAX / PANGO_SCALE) * PANGO_SCALE);
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

// One line of text in the rectangle. DT_CALCRECT only measures: the rectangle's right and bottom become
// where the text ends.
int WINAPI DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
  if (!lpRect || !with_dc(hDC, [](device_context&) {})) return 0;
  std::u16string text = text_of(lpString, nCount);
  if (!(uFormat & DT_NOPREFIX)) text = without_prefixes(text);
  const RECT r = *lpRect;
  int height = 0;
  ce::display::with_layout(font_of(hDC), text, screen_dpi(), [&](PangoLayout* layout, int line_height) {
    if ((uFormat & DT_END_ELLIPSIS) && !(uFormat & DT_CALCRECT)) {
      pango_layout_set_width(layout, pango_width(r));
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    const SIZE size = layout_size(layout, line_height);
    height = size.cy;
    if (uFormat & DT_CALCRECT) {
      lpRect->right = in_range(int64_t(r.left) + size.cx);
      lpRect->bottom = in_range(int64_t(r.top) + size.cy);
      return;
    }
    show_layout(hDC, layout, aligned_x(r, size.cx, uFormat), aligned_y(r, size.cy, uFormat), size,
                (uFormat & DT_NOCLIP) ? nullptr : &r);
  });
  return height;
}

BOOL WINAPI ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString, UINT cbCount,
                        const int*) {
  const bool known = with_dc(hdc, [&](device_context& dc) {
    if ((fuOptions & ETO_OPAQUE) && lprc) fill_rect(dc.cr, *lprc, dc.state.background_colour);
  });
  if (!known) return FALSE;
  const std::u16string text = text_of(lpString, lpString ? static_cast<int>(cbCount) : 0);
  if (text.empty()) return TRUE;
  const RECT* clip = (fuOptions & ETO_CLIPPED) ? lprc : nullptr;
  ce::display::with_layout(font_of(hdc), text, screen_dpi(), [&](PangoLayout* layout, int line_height) {
    show_layout(hdc, layout, X, Y, layout_size(layout, line_height), clip);
  });
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
  if (!lpSize || c < 0 || (!lpString && c > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!with_dc(hdc, [](device_context&) {})) return FALSE;
  *lpSize = ce::display::text_extent(font_of(hdc), text_of(lpString, c), screen_dpi());
  return TRUE;
}
