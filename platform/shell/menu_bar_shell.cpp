// SHCreateMenuBar: the soft-key bar along the bottom of the screen, made from a menu bar resource.
#include "menu_bar_resource.h"

#include <aygshell.h>
#include <ce_internal/menu_bar.h>
#include <ce_internal/window_manager.h>

#include <optional>
#include <string>

namespace {

std::optional<ce::shell::menu_bar_record> load_record(HINSTANCE module, UINT id) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  if (!loaded) return std::nullopt;  // the loader has said why
  return ce::shell::parse_menu_bar_resource(LockResource(loaded), SizeofResource(module, found));
}

std::u16string caption(HINSTANCE module, WORD id) {
  const WCHAR* text = nullptr;
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

ce::internal::soft_key_spec key_of(HINSTANCE module, const ce::shell::menu_bar_button_record& b) {
  return ce::internal::soft_key_spec{b.command, caption(module, b.caption_id), (b.state & TBSTATE_ENABLED) != 0};
}

// The keys the record names; nothing (ERROR_NOT_SUPPORTED) when there are more than the bar can show.
std::optional<ce::internal::menu_bar_spec> spec_of(const SHMENUBARINFO& info) {
  ce::internal::menu_bar_spec spec;
  spec.sip_button = !(info.dwFlags & SHCMBF_HIDESIPBUTTON);
  if (info.dwFlags & SHCMBF_EMPTYBAR) return spec;
  const auto record = load_record(info.hInstRes, info.nToolBarId);
  if (!record) return std::nullopt;
  if (record->buttons.size() > ce::internal::max_soft_keys) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return std::nullopt;
  }
  for (const auto& b : record->buttons) spec.keys.push_back(key_of(info.hInstRes, b));
  return spec;
}

HWND create_bar(const SHMENUBARINFO& info, ce::internal::menu_bar_spec* spec) {
  const RECT r = ce::internal::current_screen().menu_bar;
  // A popup's parent argument is its owner: the bar goes when its window goes.
  const HWND bar = CreateWindowExW(0, MENUBAR_CLASSW, u"", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   info.hwndParent, nullptr, info.hInstRes, spec);
  if (bar && !(info.dwFlags & SHCMBF_HIDDEN))
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return bar;
}

}  // namespace

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (!pmbi || pmbi->cbSize != sizeof(SHMENUBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pmbi->hwndMB = nullptr;
  if (!IsWindow(pmbi->hwndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (pmbi->dwFlags & SHCMBF_HMENU) {  // there are no menus to make a bar from
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto spec = spec_of(*pmbi);
  if (!spec) return FALSE;
  pmbi->hwndMB = create_bar(*pmbi, &*spec);
  return pmbi->hwndMB ? TRUE : FALSE;
}
