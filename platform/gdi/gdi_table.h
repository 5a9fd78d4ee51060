// The one table of graphics objects: brushes, pens, fonts and device contexts. Handles are values of
// this table (0x80000000 and above, below 2^32), apart from kernel handles and window handles.
#pragma once

#include <ce_internal/font_metrics.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace ce::gdi {

struct device_context;

enum class object_kind : unsigned { brush = 1, pen = 2, font = 3, dc = 4 };

struct brush_data {
  COLORREF colour = 0;
  bool hollow = false;
};

struct pen_data {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct gdi_object {
  object_kind kind = object_kind::brush;
  bool stock = false;  // never deleted
  brush_data brush;
  pen_data pen;
  ce::display::font_request font;
  std::shared_ptr<device_context> dc;
};

std::mutex& table_lock();

// Lock held by the caller.
HGDIOBJ add_object_locked(gdi_object object);
gdi_object* find_object_locked(HGDIOBJ handle);
bool remove_object_locked(HGDIOBJ handle);

// Take the lock themselves.
HGDIOBJ add_object(gdi_object object);
bool find_object(HGDIOBJ handle, object_kind kind, gdi_object* copy);

}  // namespace ce::gdi
