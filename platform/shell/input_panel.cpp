// The input panel: docked just above the menu bar across the whole screen, shown or hidden. The state
// is the process's; the panel's window shows it, and a change is announced to every top-level window.
#include <aygshell.h>
#include <ce_internal/input_panel.h>
#include <ce_internal/window_manager.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr int panel_height_at_96_dpi = 80;

struct panel_state {
  std::mutex lock;
  bool shown = false;
};

panel_state& panel() {
  static panel_state state;
  return state;
}

// True when the state changed.
bool set_shown(bool on) {
  std::lock_guard<std::mutex> guard(panel().lock);
  const bool changed = panel().shown != on;
  panel().shown = on;
  return changed;
}

RECT panel_rect(const ce::internal::screen_layout& screen) {
  const int height = (panel_height_at_96_dpi * screen.dpi + 48) / 96;
  const LONG bottom = screen.menu_bar.top;
  const LONG top = std::max<LONG>(bottom - height, screen.visible_desktop.top);
  return RECT{0, top, screen.width, bottom};
}

BOOL CALLBACK collect(HWND hwnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> top_level_windows() {
  std::vector<HWND> windows;
  EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool owns_a_top_level_window(const std::vector<HWND>& windows) {
  const DWORD me = GetCurrentThreadId();
  return std::any_of(windows.begin(), windows.end(), [&](HWND h) { return GetWindowThreadProcessId(h, nullptr) == me; });
}

// The panel's window, made on first need by a thread that already has windows (so that it is a thread
// that handles messages); null until such a thread asks.
HWND panel_window() {
  static std::mutex making;  // one maker at a time
  static HWND window = nullptr;
  std::lock_guard<std::mutex> guard(making);
  if (window && IsWindow(window)) return window;
  window = nullptr;
  if (!owns_a_top_level_window(top_level_windows())) return nullptr;
  const RECT r = panel_rect(ce::internal::current_screen());
  window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, ce::internal::input_panel_class, u"Input Panel", WS_POPUP,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  return window;
}

// The window's own thread follows the state at once; any other thread leaves it a note, and the window
// reads the state as it is when the note arrives, so the last change always wins.
void sync_panel_window(HWND window) {
  if (!window) return;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    SendMessageW(window, ce::internal::input_panel_sync, 0, 0);
  else
    PostMessageW(window, ce::internal::input_panel_sync, 0, 0);
}

void announce_change(HWND window) {
  for (HWND hwnd : top_level_windows())
    if (hwnd != window) SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

}  // namespace

bool ce::internal::input_panel_shown() {
  std::lock_guard<std::mutex> guard(panel().lock);
  return panel().shown;
}

BOOL WINAPI SipGetInfo(SIPINFO* pSipInfo) {
  if (!pSipInfo || pSipInfo->cbSize != sizeof(SIPINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  const bool on = ce::internal::input_panel_shown();
  pSipInfo->fdwFlags = SIPF_DOCKED | (on ? SIPF_ON : 0);
  pSipInfo->rcSipRect = panel_rect(screen);
  pSipInfo->rcVisibleDesktop = screen.visible_desktop;
  if (on) pSipInfo->rcVisibleDesktop.bottom = pSipInfo->rcSipRect.top;
  pSipInfo->dwImDataSize = 0;
  return TRUE;
}

BOOL WINAPI SipShowIM(DWORD dwFlag) {
  if (dwFlag != SIPF_ON && dwFlag != SIPF_OFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool changed = set_shown(dwFlag == SIPF_ON);
  const HWND window = panel_window();
  sync_panel_window(window);
  if (changed) announce_change(window);
  return TRUE;
}
