#include "gdi_table.h"

#include <array>

namespace ce::gdi {
namespace {

gdi_object brush_object(COLORREF colour, bool hollow) {
  gdi_object object;
  object.kind = object_kind::brush;
  object.brush = brush_data{colour, hollow};
  return object;
}

gdi_object pen_object(int style, int width, COLORREF colour) {
  gdi_object object;
  object.kind = object_kind::pen;
  object.pen = pen_data{style, width < 1 ? 1 : width, colour};
  return object;
}

gdi_object stock(gdi_object object) {
  object.stock = true;
  return object;
}

constexpr int stock_count = DEFAULT_GUI_FONT + 1;

std::array<HGDIOBJ, stock_count> make_stock_objects() {
  std::array<HGDIOBJ, stock_count> made{};
  made[WHITE_BRUSH] = add_object(stock(brush_object(RGB(255, 255, 255), false)));
  made[LTGRAY_BRUSH] = add_object(stock(brush_object(RGB(192, 192, 192), false)));
  made[GRAY_BRUSH] = add_object(stock(brush_object(RGB(128, 128, 128), false)));
  made[DKGRAY_BRUSH] = add_object(stock(brush_object(RGB(64, 64, 64), false)));
  made[BLACK_BRUSH] = add_object(stock(brush_object(RGB(0, 0, 0), false)));
  made[NULL_BRUSH] = add_object(stock(brush_object(0, true)));
  made[WHITE_PEN] = add_object(stock(pen_object(PS_SOLID, 1, RGB(255, 255, 255))));
  made[BLACK_PEN] = add_object(stock(pen_object(PS_SOLID, 1, RGB(0, 0, 0))));
  made[NULL_PEN] = add_object(stock(pen_object(PS_NULL, 1, 0)));
  const HFONT dialog_font = ce::display::font_handle(ce::display::default_dialog_font());
  made[SYSTEM_FONT] = dialog_font;
  made[DEFAULT_GUI_FONT] = dialog_font;
  return made;
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

HGDIOBJ WINAPI GetStockObject(int fnObject) {
  static const std::array<HGDIOBJ, stock_count> objects = make_stock_objects();
  return fnObject >= 0 && fnObject < stock_count ? objects[fnObject] : nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
  return static_cast<HBRUSH>(add_object(brush_object(crColor & 0xFFFFFF, false)));
}

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
  if (fnPenStyle != PS_SOLID && fnPenStyle != PS_DASH && fnPenStyle != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HPEN>(add_object(pen_object(fnPenStyle, nWidth, crColor & 0xFFFFFF)));
}

// Stock objects and fonts (which stand for their request for the life of the process) stay; deleting
// them succeeds and changes nothing. A device context is not deleted this way.
BOOL WINAPI DeleteObject(HGDIOBJ hObject) {
  std::lock_guard<std::mutex> guard(table_lock());
  gdi_object* object = find_object_locked(hObject);
  if (!object || object->kind == object_kind::dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->stock) remove_object_locked(hObject);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  std::lock_guard<std::mutex> guard(table_lock());
  const gdi_object* object = find_object_locked(h);
  if (!object) return 0;
  switch (object->kind) {
    case object_kind::brush: return OBJ_BRUSH;
    case object_kind::pen: return OBJ_PEN;
    case object_kind::font: return OBJ_FONT;
    case object_kind::dc: return OBJ_DC;
  }
  return 0;
}
