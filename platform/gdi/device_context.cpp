#include "device_context.h"

#include "gdi_table.h"

#include <ce_internal/device_context.h>
#include <ce_internal/frame_buffer.h>
#include <ce_internal/frame_lock.h>

#include <utility>

namespace ce::gdi {
namespace {

std::shared_ptr<device_context> dc_of(HDC hdc) {
  gdi_object object;
  if (!find_object(hdc, object_kind::dc, &object)) return nullptr;
  return object.dc;
}

void set_clip(cairo_t* cr, const std::vector<RECT>& clip) {
  for (const RECT& r : clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);  // an empty list leaves nothing to draw on
}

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
  return true;
}

void fill_rect(cairo_t* cr, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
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
    cairo_rectangle(dc.cr, nLeftRect, nTopRect, nRightRect - nLeftRect, nBottomRect - nTopRect);
    cairo_clip(dc.cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(dc.cr, &x1, &y1, &x2, &y2);
    result = x2 > x1 && y2 > y1 ? SIMPLEREGION : NULLREGION;
  });
  return result;
}
