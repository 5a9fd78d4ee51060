#include "window_state.h"

#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_windows.h>
#include <ce_internal/window_manager.h>

#include <algorithm>
#include <unordered_map>

namespace ce::window {
namespace {

struct table {
  std::unordered_map<DWORD, window_ptr> by_index;
  std::vector<HWND> top_levels;  // the topmost first
  DWORD next_index = 1;
};

// The table has no lock of its own: a caller holds wm_lock for as long as it uses the returned
// reference.
table& windows() {
  static table t;
  return t;
}

void erase_handle(std::vector<HWND>& list, HWND hwnd) { list.erase(std::remove(list.begin(), list.end(), hwnd), list.end()); }

}  // namespace

std::mutex& wm_lock() {
  static std::mutex lock;
  return lock;
}

window_ptr find_window_locked(HWND hwnd) {
  // The process check has to come before the index lookup: index 5 of another process would
  // otherwise find this process's window 5.
  if (!hwnd || ce::internal::hwnd_pid(hwnd) != GetCurrentProcessId()) return nullptr;
  if (reinterpret_cast<uintptr_t>(hwnd) & 1) return nullptr;
  auto& t = windows();
  auto it = t.by_index.find(ce::internal::hwnd_index(hwnd));
  return it == t.by_index.end() ? nullptr : it->second;
}

window_ptr find_window(HWND hwnd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  return find_window_locked(hwnd);
}

window_ptr find_window_or_fail(HWND hwnd) {
  auto w = find_window(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

std::vector<HWND> top_level_windows_locked() { return windows().top_levels; }

std::vector<HWND> top_level_windows() {
  std::lock_guard<std::mutex> guard(wm_lock());
  return top_level_windows_locked();
}

std::vector<HWND> children_of(HWND hwnd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  auto w = find_window_locked(hwnd);
  return w ? w->children : std::vector<HWND>{};
}

// Needs style, parent and cls filled in beforehand: style picks the list, parent tells whose list
// it is, and cls has its count raised. Indices start at 1 and removal does not give them back, so
// a closed window's handle does not pass to the next window made.
window_ptr add_window_locked(window_ptr w) {
  auto& t = windows();
  const DWORD index = t.next_index++;
  w->handle = ce::internal::make_hwnd(GetCurrentProcessId(), index);
  t.by_index.emplace(index, w);
  if (w->is_child()) {
    // New children go to the bottom, so that creation order is z-order and tab order.
    if (auto parent = find_window_locked(w->parent)) parent->children.push_back(w->handle);
  } else {
    t.top_levels.insert(t.top_levels.begin(), w->handle);
  }
  ++w->cls->live_windows;
  return w;
}

void remove_window_locked(HWND hwnd) {
  auto& t = windows();
  auto it = t.by_index.find(ce::internal::hwnd_index(hwnd));
  if (it == t.by_index.end()) return;
  // This copy keeps the record alive once the map entry goes, since its parent and class are still
  // needed below. An unknown index has already returned, so a repeated removal does not lower
  // live_windows twice.
  window_ptr w = it->second;
  t.by_index.erase(it);
  erase_handle(t.top_levels, hwnd);
  if (auto parent = find_window_locked(w->parent)) erase_handle(parent->children, hwnd);
  --w->cls->live_windows;
}

void bring_to_top_locked(const window_ptr& w) {
  std::vector<HWND>* list = &windows().top_levels;
  if (w->is_child()) {
    auto parent = find_window_locked(w->parent);
    if (!parent) return;
    list = &parent->children;
  }
  // Taking the handle out first keeps it in the list once: raising C turns A, B, C into C, A, B.
  erase_handle(*list, w->handle);
  list->insert(list->begin(), w->handle);
}

void forget_windows_of_thread(DWORD thread_id) {
  // Handles are collected first, since removing a record inside the loop would invalidate the map
  // iterator in use.
  std::vector<HWND> gone;
  {
    std::lock_guard<std::mutex> guard(wm_lock());
    for (const auto& [index, w] : windows().by_index)
      if (w->thread_id == thread_id) gone.push_back(w->handle);
    for (HWND h : gone) remove_window_locked(h);
  }
  for (HWND h : gone) forget_window_state(h);
}

HWND top_level_of(HWND hwnd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  auto w = find_window_locked(hwnd);
  while (w && w->is_child()) {
    auto parent = find_window_locked(w->parent);
    if (!parent) break;
    w = parent;
  }
  return w ? w->handle : nullptr;
}

bool really_visible(HWND hwnd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  // A chain that ends at a missing parent leaves the loop and counts as not visible.
  for (auto w = find_window_locked(hwnd); w; w = w->is_child() ? find_window_locked(w->parent) : nullptr) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->is_child()) return true;
  }
  return false;
}

}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI IsWindow(HWND hWnd) {
  if (find_window(hWnd)) return TRUE;
  const DWORD pid = ce::internal::hwnd_pid(hWnd);
  // A handle with this process's id that is not in the table is dead, so only foreign ids lead to
  // the remote query.
  return hWnd && pid != 0 && pid != GetCurrentProcessId() ? ce::internal::remote_is_window(hWnd) : FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
  HWND parent = nullptr;
  // A child's parent, or a popup's owner, as on the device.
  with_window(hWnd, [&](window& w) { parent = (w.style & (WS_CHILD | WS_POPUP)) ? w.parent : nullptr; });
  return parent;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  auto w = find_window_locked(hWnd);
  while (w && w->is_child()) {
    // The walk stops at the first window without WS_CHILD, so an owned popup is not a child of its
    // owner.
    if (w->parent == hWndParent) return TRUE;
    w = find_window_locked(w->parent);
  }
  return FALSE;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  std::lock_guard<std::mutex> guard(wm_lock());
  auto w = find_window_locked(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd == GW_OWNER) return w->is_child() ? nullptr : w->parent;
  std::vector<HWND> siblings = top_level_windows_locked();
  if (w->is_child()) {
    auto parent = find_window_locked(w->parent);
    siblings = parent ? parent->children : std::vector<HWND>{};
  }
  // A child whose parent is gone gets an empty list here and so has no siblings, not even itself
  // as the first.
  auto at = std::find(siblings.begin(), siblings.end(), hWnd);
  if (at == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND WINAPI GetDesktopWindow() { return nullptr; }

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A snapshot, walked without the lock: the callback may create or destroy windows.
  for (HWND hwnd : top_level_windows())
    if (find_window(hwnd) && !lpEnumFunc(hwnd, lParam)) return FALSE;
  return TRUE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  auto w = find_window_or_fail(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->thread_id;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  HWND found = nullptr;
  const bool exists = with_window(hDlg, [&](window& dialog) {
    for (HWND child : dialog.children) {
      // with_window already holds the lock, so find_window would deadlock here. Among children
      // with the same id the topmost wins.
      auto c = find_window_locked(child);
      if (c && static_cast<int>(c->id) == nIDDlgItem) {
        found = child;
        return;
      }
    }
  });
  if (exists && !found) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return found;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  int id = 0;
  with_window(hWnd, [&](window& w) { id = w.is_child() ? static_cast<int>(w.id) : 0; });
  return id;
}

namespace {

bool class_matches(const window_ptr& w, LPCWSTR class_name) {
  if (!class_name) return true;
  // An atom is a number in a pointer's place, so it must be told apart before the string
  // comparison reads through it.
  if (is_atom(class_name)) return w->cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name));
  return _wcsicmp(w->cls->name.c_str(), class_name) == 0;
}

HWND find_local(LPCWSTR class_name, LPCWSTR title) {
  std::lock_guard<std::mutex> guard(wm_lock());
  for (HWND h : top_level_windows_locked()) {
    auto w = find_window_locked(h);
    if (!w || w->destroying || !class_matches(w, class_name)) continue;
    if (!title || w->text == title) return h;
  }
  return nullptr;
}

}  // namespace

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  if (HWND local = find_local(lpClassName, lpWindowName)) return local;
  // Other processes are searched by title only; their class names stay private to them.
  if (lpClassName || !lpWindowName) return nullptr;
  return ce::internal::remote_find_window(lpWindowName);
}

namespace ce::internal {

// find_local takes a null title as a match for any window, hence the test here.
HWND find_local_top_level_window(LPCWSTR title) { return title ? find_local(nullptr, title) : nullptr; }

bool is_local_window(HWND hwnd) { return ce::window::find_window(hwnd) != nullptr; }

}  // namespace ce::internal
