// A device context: a cairo context on the frame, translated to its origin and clipped, with the
// objects and colours selected into it.
#pragma once

#include <windows.h>

#include <cairo.h>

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

}  // namespace ce::gdi
