// F1 and F2 stand for the device's left and right soft keys.
#include "menu_bar.h"

#include <aygshell.h>
#include <ce_internal/soft_keys.h>

#include <string_view>

namespace ce::controls {
namespace {

bool is_menu_bar(HWND hwnd) {
  WCHAR name[32];
  const int length = GetClassNameW(hwnd, name, 32);
  return length > 0 && std::u16string_view(name, static_cast<size_t>(length)) == MENUBAR_CLASSW;
}

struct bar_search {
  HWND owner;
  HWND bar = nullptr;
};

BOOL CALLBACK find_owned_bar(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<bar_search*>(lParam);
  if (GetWindow(hwnd, GW_OWNER) != search->owner || !is_menu_bar(hwnd)) return TRUE;
  search->bar = hwnd;
  return FALSE;
}

HWND menu_bar_owned_by(HWND owner) {
  bar_search search{owner};
  EnumWindows(find_owned_bar, reinterpret_cast<LPARAM>(&search));
  return search.bar;
}

}  // namespace
}  // namespace ce::controls

namespace ce::internal {

bool press_soft_key(HWND top_level, WPARAM vk) {
  if ((vk != VK_F1 && vk != VK_F2) || !top_level) return false;
  const HWND bar = ce::controls::menu_bar_owned_by(top_level);
  return bar && SendMessageW(bar, ce::controls::menu_bar_press_key, vk - VK_F1, 0);
}

}  // namespace ce::internal
