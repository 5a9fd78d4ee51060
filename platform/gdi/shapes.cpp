#include "device_context.h"
#include "gdi_table.h"

#include <ce_internal/device_context.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ce::gdi {
namespace {

// A selected object may have been deleted meanwhile: the stock default stands in for it.
pen_data pen_of(HPEN pen) {
  gdi_object object;
  if (pen && find_object(pen, object_kind::pen, &object)) return object.pen;
  return pen_data{};
}

// The pixels of a line along an axis from its first point up to, not including, its last, pen.width
// across; worked out in 64 bits since the points may lie at the ends of the range.
RECT axis_line(POINT from, POINT to, int width) {
  const int64_t half = (int64_t(width) - 1) / 2;
  if (from.y == to.y)
    return RECT{in_range(std::min<int64_t>(from.x, int64_t(to.x) + 1)), in_range(int64_t(from.y) - half),
                in_range(std::max<int64_t>(int64_t(from.x) + 1, to.x)), in_range(int64_t(from.y) - half + width)};
  return RECT{in_range(int64_t(from.x) - half), in_range(std::min<int64_t>(from.y, int64_t(to.y) + 1)),
              in_range(int64_t(from.x) - half + width), in_range(std::max<int64_t>(int64_t(from.y) + 1, to.y))};
}

int fill_with(HDC hdc, const RECT* r, HBRUSH brush, const std::function<void(cairo_t*, COLORREF)>& paint) {
  COLORREF colour = 0;
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!brush_colour(brush, &colour)) return brush ? 1 : 0;  // the null brush paints nothing
  return with_dc(hdc, [&](device_context& dc) { paint(dc.cr, colour); }) ? 1 : 0;
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return fill_with(hDC, lprc, hbr, [&](cairo_t* cr, COLORREF colour) { fill_rect(cr, *lprc, colour); });
}

// A one-pixel frame just inside the rectangle.
int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return fill_with(hDC, lprc, hbr, [&](cairo_t* cr, COLORREF colour) {
    const RECT r = *lprc;
    if (r.right <= r.left || r.bottom <= r.top) return;
    fill_rect(cr, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    fill_rect(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fill_rect(cr, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
    fill_rect(cr, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
  });
}

BOOL WINAPI MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint) {
  return with_dc(hdc, [&](device_context& dc) {
    if (lpPoint) *lpPoint = dc.state.pen_position;
    dc.state.pen_position = POINT{X, Y};
  });
}

// The line covers its first point, not its last, as on the device; lines along an axis cover whole
// pixels exactly, others are stroked through pixel centres.
BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
  HPEN selected = nullptr;
  if (!with_dc(hdc, [&](device_context& dc) { selected = dc.state.pen; })) return FALSE;
  const pen_data pen = pen_of(selected);
  return with_dc(hdc, [&](device_context& dc) {
    const POINT from = dc.state.pen_position;
    dc.state.pen_position = POINT{nXEnd, nYEnd};
    if (pen.style == PS_NULL || (from.x == nXEnd && from.y == nYEnd)) return;
    if (from.y == nYEnd || from.x == nXEnd) {
      fill_rect(dc.cr, axis_line(from, POINT{nXEnd, nYEnd}, pen.width), pen.colour);
      return;
    }
    double x1 = from.x + 0.5, y1 = from.y + 0.5, x2 = nXEnd + 0.5, y2 = nYEnd + 0.5;
    if (!within_reach(dc.cr, &x1, &y1, &x2, &y2)) return;
    cairo_set_source_rgb(dc.cr, GetRValue(pen.colour) / 255.0, GetGValue(pen.colour) / 255.0,
                         GetBValue(pen.colour) / 255.0);
    cairo_set_line_width(dc.cr, pen.width);
    cairo_move_to(dc.cr, x1, y1);
    cairo_line_to(dc.cr, x2, y2);
    cairo_stroke(dc.cr);
  });
}
