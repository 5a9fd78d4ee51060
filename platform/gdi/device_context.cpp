#include "device_context.h"

#include "gdi_table.h"

#include <ce_internal/device_context.h>
#include <ce_internal/frame_buffer.h>
#include <ce_internal/frame_lock.h>

#include <algorithm>
#include <utility>

namespace ce::gdi {
namespace {

std::shared_ptr<device_context> dc_of(HDC hdc) {
  gdi_object object;
  if (!find_object(hdc, object_kind::dc, &object)) return nullptr;
  return object.dc;
}

void set_clip(cairo_t* cr, const std::vector<RECT>& clip) {
  for (const RECT& r : clip) add_rectangle(cr, r);
  cairo_clip(cr);  // an empty list leaves nothing to draw on
}

// Device pixels around the screen's origin that cairo is ever given; the screen is far smaller.
constexpr double reach = 1 << 20;

double within(double v) { return std::min(std::max(v, -reach), reach); }

// Each call changes the state through fn and answers what it was before.
template <typename T, typename Fn>
T exchange_state(HDC hdc, T failed, Fn&& fn) {
  T previous = failed;
  with_dc(hdc, [&](device_context& dc) { previous = fn(dc.state); });
  return previous;
}

}  // namespace

device_context::~device_context() {
  if (cr) cairo_destroy(cr);
}

bool with_dc(HDC hdc, const std::function<void(device_context&)>& draw) {
  auto dc = dc_of(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  std::lock_guard<std::mutex> guard(ce::display::frame_mutex());
  draw(*dc);
  dc.reset();  // a context closed meanwhile by another thread is destroyed here, under the frame's lock
  return true;
}

void fill_rect(cairo_t* cr, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
  add_rectangle(cr, r);
  cairo_fill(cr);
}

LONG in_range(int64_t v) { return static_cast<LONG>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX)); }

// The context's matrix only ever translates, so corners map to corners.
void add_rectangle(cairo_t* cr, const RECT& r) {
  double x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
  cairo_user_to_device(cr, &x1, &y1);
  cairo_user_to_device(cr, &x2, &y2);
  x1 = within(x1), y1 = within(y1), x2 = within(x2), y2 = within(y2);
  cairo_device_to_user(cr, &x1, &y1);
  cairo_device_to_user(cr, &x2, &y2);
  cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
}

// Liang-Barsky: the part of the segment with every coordinate within reach, in device space.
bool within_reach(cairo_t* cr, double* x1, double* y1, double* x2, double* y2) {
  cairo_user_to_device(cr, x1, y1);
  cairo_user_to_device(cr, x2, y2);
  const double dx = *x2 - *x1, dy = *y2 - *y1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {*x1 + reach, reach - *x1, *y1 + reach, reach - *y1};
  double enter = 0, leave = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  const double sx = *x1, sy = *y1;
  *x1 = sx + enter * dx, *y1 = sy + enter * dy, *x2 = sx + leave * dx, *y2 = sy + leave * dy;
  cairo_device_to_user(cr, x1, y1);
  cairo_device_to_user(cr, x2, y2);
  return true;
}

HDC open_frame_dc(POINT origin, const std::vector<RECT>& clip) {
  auto dc = std::make_shared<device_context>();
  {
    std::lock_guard<std::mutex> guard(ce::display::frame_mutex());
    dc->cr = cairo_create(ce::display::frame_surface());
    cairo_set_antialias(dc->cr, CAIRO_ANTIALIAS_NONE);  // device drawing covers whole pixels
    set_clip(dc->cr, clip);
    cairo_translate(dc->cr, origin.x, origin.y);
  }
  dc->origin = origin;
  dc->clip = clip;
  gdi_object object;
  object.kind = object_kind::dc;
  object.dc = std::move(dc);
  return static_cast<HDC>(add_object(std::move(object)));
}

std::vector<RECT> close_frame_dc(HDC hdc) {
  std::shared_ptr<device_context> dc;
  {
    std::lock_guard<std::mutex> guard(table_lock());
    gdi_object* object = find_object_locked(hdc);
    if (!object || object->kind != object_kind::dc) return {};
    dc = std::move(object->dc);
    remove_object_locked(hdc);
  }
  std::lock_guard<std::mutex> guard(ce::display::frame_mutex());
  std::vector<RECT> clip = dc->clip;
  dc.reset();  // the cairo context goes under the frame's lock
  return clip;
}

}  // namespace ce::gdi

using namespace ce::gdi;

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
  gdi_object object;
  if (!find_object(hgdiobj, object_kind::brush, nullptr) && !find_object(hgdiobj, object_kind::pen, nullptr) &&
      !find_object(hgdiobj, object_kind::font, nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const DWORD type = GetObjectType(hgdiobj);
  return exchange_state<HGDIOBJ>(hdc, nullptr, [&](dc_state& s) -> HGDIOBJ {
    HGDIOBJ previous = nullptr;
    if (type == OBJ_BRUSH) {
      previous = s.brush ? s.brush : GetStockObject(WHITE_BRUSH);
      s.brush = static_cast<HBRUSH>(hgdiobj);
    } else if (type == OBJ_PEN) {
      previous = s.pen ? s.pen : GetStockObject(BLACK_PEN);
      s.pen = static_cast<HPEN>(hgdiobj);
    } else {
      previous = s.font ? s.font : GetStockObject(SYSTEM_FONT);
      s.font = static_cast<HFONT>(hgdiobj);
    }
    return previous;
  });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF crColor) {
  return exchange_state<COLORREF>(hdc, CLR_INVALID, [&](dc_state& s) { return std::exchange(s.text_colour, crColor); });
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  return exchange_state<COLORREF>(hdc, CLR_INVALID, [&](dc_state& s) { return s.text_colour; });
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF crColor) {
  return exchange_state<COLORREF>(hdc, CLR_INVALID,
                                  [&](dc_state& s) { return std::exchange(s.background_colour, crColor); });
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  return exchange_state<COLORREF>(hdc, CLR_INVALID, [&](dc_state& s) { return s.background_colour; });
}

int WINAPI SetBkMode(HDC hdc, int iBkMode) {
  if (iBkMode != OPAQUE && iBkMode != TRANSPARENT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return exchange_state<int>(hdc, 0, [&](dc_state& s) { return std::exchange(s.background_mode, iBkMode); });
}

int WINAPI GetBkMode(HDC hdc) {
  return exchange_state<int>(hdc, 0, [&](dc_state& s) { return s.background_mode; });
}

int WINAPI SaveDC(HDC hdc) {
  int level = 0;
  with_dc(hdc, [&](device_context& dc) {
    cairo_save(dc.cr);
    dc.saved.push_back(dc.state);
    level = static_cast<int>(dc.saved.size());
  });
  return level;
}

// nSavedDC: a level SaveDC gave, or a negative count back from the latest.
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  BOOL restored = FALSE;
  with_dc(hdc, [&](device_context& dc) {
    const int depth = static_cast<int>(dc.saved.size());
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth) return;
    while (static_cast<int>(dc.saved.size()) >= level) {
      dc.state = dc.saved.back();
      dc.saved.pop_back();
      cairo_restore(dc.cr);
    }
    restored = TRUE;
  });
  return restored;
}

int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  int result = ERROR;
  with_dc(hdc, [&](device_context& dc) {
    add_rectangle(dc.cr, RECT{nLeftRect, nTopRect, nRightRect, nBottomRect});
    cairo_clip(dc.cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(dc.cr, &x1, &y1, &x2, &y2);
    result = x2 > x1 && y2 > y1 ? SIMPLEREGION : NULLREGION;
  });
  return result;
}
