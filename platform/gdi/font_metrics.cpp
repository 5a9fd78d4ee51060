#include <ce_internal/font_metrics.h>

#include "gdi_table.h"
#include "text_layout.h"

#include <ce_internal/utf.h>

#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <functional>
#include <mutex>
#include <tuple>

namespace ce::display {
namespace {

std::mutex& font_lock() {
  static std::mutex lock;
  return lock;
}

// The device's face names for its user-interface font stand for a narrow sans face here, as wide as the
// device's own (the 8-point dialog font then has the device's base units, 6 x 13 at 96 dpi); fontconfig
// falls back to the plain sans face where the narrow one is missing.
std::string family_for(const std::u16string& face) {
  static const char16_t* const sans_aliases[] = {u"", u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif",
                                                 u"Tahoma", u"System"};
  for (const char16_t* alias : sans_aliases)
    if (_wcsicmp(face.c_str(), alias) == 0) return "DejaVu Sans Condensed, Sans";
  return ce::internal::utf16_to_utf8(face);
}

PangoFontDescription* describe(const font_request& font) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, family_for(font.face).c_str());
  pango_font_description_set_size(desc, (font.point_size > 0 ? font.point_size : 8) * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight > 0 ? font.weight : 400));
  pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// One layout context per dpi for the life of the process; callers hold font_lock().
PangoContext* context_for(int dpi) {
  static std::map<int, PangoContext*> contexts;
  PangoContext*& context = contexts[dpi];
  if (!context) {
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), dpi);
    context = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it
  }
  return context;
}

int line_height(PangoContext* context, const PangoFontDescription* desc) {
  PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
  const double height =
      (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / double(PANGO_SCALE);
  pango_font_metrics_unref(metrics);
  return static_cast<int>(std::lround(height));
}

int text_width(PangoContext* context, const PangoFontDescription* desc, const std::string& utf8) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  return width;
}

SIZE measure(const font_request& font, int dpi) {
  PangoContext* context = context_for(dpi);
  PangoFontDescription* desc = describe(font);
  const int width = text_width(context, desc, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const int height = line_height(context, desc);
  pango_font_description_free(desc);
  return SIZE{(width / 26 + 1) / 2, height};
}

// One handle per distinct request, kept for the life of the process (table lock held).
std::map<font_request, HFONT>& fonts_locked() {
  static std::map<font_request, HFONT> fonts;
  return fonts;
}

}  // namespace

font_request request_of(HFONT font) {
  gdi::gdi_object object;
  if (!gdi::find_object(font, gdi::object_kind::font, &object)) return default_dialog_font();
  return object.font;
}

void with_layout(HFONT font, std::u16string_view text, int dpi, const std::function<void(PangoLayout*, int)>& use) {
  const font_request request = request_of(font);
  const std::string utf8 = ce::internal::utf16_to_utf8(text);
  std::lock_guard<std::mutex> guard(font_lock());
  PangoContext* context = context_for(dpi);
  PangoFontDescription* desc = describe(request);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  use(layout, line_height(context, desc));
  g_object_unref(layout);
  pango_font_description_free(desc);
}

SIZE text_extent(HFONT font, std::u16string_view text, int dpi) {
  SIZE size{0, 0};
  with_layout(font, text, dpi, [&](PangoLayout* layout, int line) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    size = SIZE{width, line};
  });
  return size;
}

bool font_request::operator<(const font_request& o) const {
  return std::tie(face, point_size, weight, italic) < std::tie(o.face, o.point_size, o.weight, o.italic);
}

font_request default_dialog_font() { return font_request{u"MS Shell Dlg", 8, 400, false}; }

HFONT font_handle(const font_request& font) {
  std::lock_guard<std::mutex> guard(gdi::table_lock());
  HFONT& handle = fonts_locked()[font];
  if (!handle) {
    gdi::gdi_object object;
    object.kind = gdi::object_kind::font;
    object.stock = true;
    object.font = font;
    handle = static_cast<HFONT>(gdi::add_object_locked(std::move(object)));
  }
  return handle;
}

SIZE dialog_base_units(const font_request& font, int dpi) {
  static std::map<std::pair<font_request, int>, SIZE> cache;
  std::lock_guard<std::mutex> guard(font_lock());
  const auto key = std::make_pair(font, dpi);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, measure(font, dpi)).first;
  return it->second;
}

}  // namespace ce::display

// fontconfig keeps its configuration for the life of the process and frees none of it at exit, and
// pango initialises it on a thread of its own, synchronised by means the thread checker cannot see:
// the checkers of sanitized builds are told so here, where the font machinery is first used. Xlib,
// when its connection breaks, unlocks its display lock on the way out of the I/O error path without
// holding it: harmless at that point (the connection is dead and never used again), but reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so\nrace:libpangoft2-1.0.so\nrace:libglib-2.0.so\nmutex:libX11.so\n";
}
