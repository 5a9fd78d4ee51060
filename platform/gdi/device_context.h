// A device context: a cairo context on the frame, translated to its origin and clipped, with the
// objects and colours selected into it.
#pragma once

#include <windows.h>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ce::gdi {

struct dc_state {
  HFONT font = nullptr;  // the default dialog font
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  COLORREF text_colour = RGB(0, 0, 0);
  COLORREF background_colour = RGB(255, 255, 255);
  int background_mode = OPAQUE;
  POINT pen_position{0, 0};
};

struct device_context {
  cairo_t* cr = nullptr;  // coordinates relative to the origin; clipped
  POINT origin{0, 0};
  std::vector<RECT> clip;  // screen pixels, as opened
  dc_state state;
  std::vector<dc_state> saved;  // SaveDC's stack, the cairo state saved alongside
  ~device_context();
};

// Runs draw with the frame's lock held and the context of hdc; false when hdc is no device context.
bool with_dc(HDC hdc, const std::function<void(device_context&)>& draw);

// Fills a rectangle (in the context's coordinates) with a colour.
void fill_rect(cairo_t* cr, const RECT& r, COLORREF colour);

// A 64-bit coordinate held to the range of a RECT's.
LONG in_range(int64_t v);

// Adds a rectangle (in the context's coordinates) to the path, cut to a box far around the screen:
// coordinates up to the ends of the integer range neither overflow nor wrap in cairo's fixed-point form.
void add_rectangle(cairo_t* cr, const RECT& r);
// Cuts a segment (in the context's coordinates) to that box; false when none of it lies inside.
bool within_reach(cairo_t* cr, double* x1, double* y1, double* x2, double* y2);

}  // namespace ce::gdi
