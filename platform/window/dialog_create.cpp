#include <ce_internal/font_metrics.h>
#include "window_state.h"

#include <ce_internal/event_log.h>
#include <ce_internal/dialog_template.h>
#include <ce_internal/window_manager.h>

#include <algorithm>
#include <cstring>

namespace ce::window {

// A dialog unit is a quarter of the base width and an eighth of the base height.
void dialog_units_to_pixels(RECT& r, SIZE units) {
  // MulDiv rounds to the nearest pixel instead of cutting off: 7 units at a base width of 6 are 42
  // / 4 = 10.5, which becomes 11.
  r.left = MulDiv(r.left, units.cx, 4);
  r.right = MulDiv(r.right, units.cx, 4);
  r.top = MulDiv(r.top, units.cy, 8);
  r.bottom = MulDiv(r.bottom, units.cy, 8);
}

namespace {

using ce::internal::dialog_item_template;
using ce::internal::dialog_template;
using ce::internal::sz_or_ord;

// An in-memory template carries no size of its own; the parser stops at its last control.
constexpr size_t in_memory_template_limit = 1 << 20;

// The edges are converted, not the size, so a width is the difference of two rounded edges. At a
// base width of 6, x 1 and cx 1 give the edges 2 and 3 and a width of 1, though 1.5 alone would
// round to 2.
RECT to_pixels(short x, short y, short cx, short cy, SIZE units) {
  RECT r{x, y, x + cx, y + cy};
  dialog_units_to_pixels(r, units);
  return r;
}

ce::display::font_request font_of(const dialog_template& t) {
  if (!t.has_font) return ce::display::default_dialog_font();
  return ce::display::font_request{t.font_face, t.point_size, t.weight, t.italic != 0};
}

// The result may point into the template's own string, so the template has to outlive its use. A
// class given by number is passed as an atom.
LPCWSTR class_name_of(const sz_or_ord& cls) {
  if (cls.is_ordinal) return MAKEINTATOM(cls.ordinal);
  return cls.text.empty() ? WC_DIALOG : cls.text.c_str();
}

// The dialog's window rectangle: from its template, centred on the visible desktop with DS_CENTER,
// else placed relative to its owner's client area.
RECT dialog_rect(const dialog_template& t, SIZE units, HWND parent) {
  RECT r = to_pixels(t.x, t.y, t.cx, t.cy, units);
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  const bool child = (t.style & WS_CHILD) != 0;
  if ((t.style & DS_CENTER) && !child) {
    const RECT desk = ce::internal::current_screen().visible_desktop;
    // The max keeps the top left corner on the desktop when the dialog is larger than it. A
    // desktop from 0 to 320 and a width of 400 give (320 - 400) / 2 = -40, which is raised to 0.
    const LONG left = std::max(desk.left, desk.left + (desk.right - desk.left - width) / 2);
    const LONG top = std::max(desk.top, desk.top + (desk.bottom - desk.top - height) / 2);
    return RECT{left, top, left + width, top + height};
  }
  // A child stays relative to its parent, as CreateWindowExW expects. An owned top-level dialog
  // needs screen coordinates, so the owner's client origin is added, unless DS_ABSALIGN says that
  // the template already holds them.
  if (parent && !child && !(t.style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&r, origin.x, origin.y);
  }
  return r;
}

HWND create_control(HWND dialog, const dialog_item_template& item, SIZE units, HINSTANCE instance) {
  const RECT r = to_pixels(item.x, item.y, item.cx, item.cy, units);
  const LPCWSTR title = item.title.is_ordinal ? u"" : item.title.text.c_str();
  LPVOID creation_data = item.creation_data.empty() ? nullptr : const_cast<BYTE*>(item.creation_data.data());
  // WS_CHILD is forced because only a child's menu argument is taken as its id. The id is cut to
  // 16 bits to match what WM_COMMAND carries in its low word: -1 becomes 65535.
  return CreateWindowExW(item.ex_style | WS_EX_NOPARENTNOTIFY, class_name_of(item.window_class), title,
                         item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id & 0xFFFF)), instance,
                         creation_data);
}

bool is_button(const dialog_item_template& item) {
  const sz_or_ord& cls = item.window_class;
  // A template may name the button class by its predefined ordinal or by its text, and class names
  // do not depend on case.
  return cls.is_ordinal ? cls.ordinal == 0x0080 : _wcsicmp(cls.text.c_str(), u"Button") == 0;
}

bool create_controls(HWND dialog, const dialog_template& t, SIZE units, HINSTANCE instance, HFONT font) {
  for (const auto& item : t.items) {
    HWND control = create_control(dialog, item, units, instance);
    if (!control) {
      // With DS_NOFAILCREATE a control that cannot be created is left out. Otherwise the first
      // failure ends the loop, and create_dialog destroys the dialog together with the controls
      // made so far.
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The default button is reported by message, so the dialog's own procedure can see it too. If
    // several items have this type, each overrides the one before.
    if (is_button(item) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      SendMessageW(dialog, DM_SETDEFID, item.id & 0xFFFF, 0);
  }
  return true;
}

HWND create_dialog(HINSTANCE instance, const dialog_template& t, HWND parent, DLGPROC proc, LPARAM param) {
  const ce::display::font_request font = font_of(t);
  const SIZE units = ce::display::dialog_base_units(font, ce::internal::current_screen().dpi);
  const RECT r = dialog_rect(t, units, parent);
  // The dialog procedure must be in place before the dialog's first message.
  set_up_next_window([proc, units](window& w) {
    // DefDlgProcW reads the procedure from the extra bytes at DWLP_DLGPROC. A class may have
    // reserved fewer than that needs, so the block is grown before the copy.
    if (w.extra.size() < static_cast<size_t>(DLGWINDOWEXTRA)) w.extra.resize(DLGWINDOWEXTRA);
    std::memcpy(w.extra.data() + DWLP_DLGPROC, &proc, sizeof proc);
    w.dialog_units = units;
  });
  HWND dialog = CreateWindowExW(t.ex_style, class_name_of(t.window_class), t.caption.c_str(), t.style & ~WS_VISIBLE,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, instance,
                                reinterpret_cast<LPVOID>(param));
  // Cleared on failure too, so that the setup cannot be left over for an unrelated window.
  set_up_next_window(nullptr);
  if (!dialog) return nullptr;
  const HFONT font_handle = ce::display::font_handle(font);
  // Only a font named by the template is sent to the dialog itself, while the controls get the
  // default font when there is none.
  if (t.has_font) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle), FALSE);
  if (!create_controls(dialog, t, units, instance, font_handle)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  ce::internal::log_event("dialog-init hwnd=%p", static_cast<void*>(dialog));
  // An answer of FALSE means that the procedure has dealt with the focus itself, so none is stored
  // or set here.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
    // TRUE asks for the default focus: the first control with WS_TABSTOP, at once if the dialog is active,
    // else when it becomes active.
    first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    with_window(dialog, [first](window& w) { w.dialog_focus = first; });
    if (first && GetActiveWindow() == top_level_of(dialog)) SetFocus(first);
  }
  if (!IsWindow(dialog)) return nullptr;
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  dialog_template t;
  if (!lpTemplate || !ce::internal::parse_dialog_template(lpTemplate, in_memory_template_limit, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return create_dialog(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  HRSRC found = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(hInstance, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return nullptr;  // FindResourceW has said why
  dialog_template t;
  // The resource's real size bounds the parser here, where the in-memory entry point has only its
  // fixed limit.
  if (!ce::internal::parse_dialog_template(data, SizeofResource(hInstance, found), t)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return create_dialog(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}
