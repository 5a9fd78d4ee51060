#include "window_state.h"

#include <ce_internal/builtin_classes.h>

#include <algorithm>
#include <map>

namespace ce::window {
namespace {

// Both maps must hold the same classes, so change them together.
struct class_table {
  std::map<std::u16string, std::shared_ptr<window_class>> by_name;
  std::map<ATOM, std::shared_ptr<window_class>> by_atom;
  ATOM next_atom = 0xC000;
};

std::shared_ptr<window_class> make_class(const WNDCLASSW& wc, const std::u16string& name, ATOM atom) {
  auto cls = std::make_shared<window_class>();
  cls->name = name;
  cls->atom = atom;
  cls->info = wc;
  // Points into the record's own name, so the name must be set first and not changed later. Copies
  // given out by GetClassInfoW share this pointer, which is valid while the record lives.
  cls->info.lpszClassName = cls->name.c_str();
  cls->info.lpszMenuName = nullptr;  // the caller's pointer would not outlive the call
  return cls;
}

void add_locked(class_table& t, const std::shared_ptr<window_class>& cls) {
  // Only the key is folded; the record keeps the spelling it was registered with, which
  // GetClassNameW returns.
  t.by_name[fold_case(cls->name)] = cls;
  t.by_atom[cls->atom] = cls;
}

void register_built_in(class_table& t) {
  for (const auto& b : ce::internal::builtin_classes()) {
    if (b.common_control) continue;
    WNDCLASSW wc{};
    wc.style = b.style;
    wc.lpfnWndProc = b.procedure;
    wc.cbWndExtra = b.extra_bytes;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_STATIC + 1));
    add_locked(t, make_class(wc, b.name, b.atom ? b.atom : t.next_atom++));
  }
}

// Lock held by the caller (wm_lock).
class_table& classes_locked() {
  // Both statics are guarded by wm_lock alone, so calling this without it is a data race.
  static class_table t;
  static bool built_in_done = false;
  if (!built_in_done) {
    built_in_done = true;
    register_built_in(t);
  }
  return t;
}

}  // namespace

// A value that fits in 16 bits is an atom and not a pointer. Null passes this test too, so callers
// check for it first.
bool is_atom(LPCWSTR name_or_atom) { return reinterpret_cast<uintptr_t>(name_or_atom) <= 0xFFFF; }

std::shared_ptr<window_class> find_class(LPCWSTR name_or_atom) {
  if (!name_or_atom) return nullptr;
  // wm_lock is a plain mutex, so this must not be called by a thread that already holds it.
  std::lock_guard<std::mutex> guard(wm_lock());
  auto& t = classes_locked();
  if (is_atom(name_or_atom)) {
    auto it = t.by_atom.find(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name_or_atom)));
    return it == t.by_atom.end() ? nullptr : it->second;
  }
  auto it = t.by_name.find(fold_case(name_or_atom));
  return it == t.by_name.end() ? nullptr : it->second;
}

}  // namespace ce::window

using namespace ce::window;

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName || is_atom(lpWndClass->lpszClassName) ||
      !*lpWndClass->lpszClassName || lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> guard(wm_lock());
  auto& t = classes_locked();
  const std::u16string name = lpWndClass->lpszClassName;
  // The built-in names are in the table too, so registering "BUTTON" fails here.
  if (t.by_name.count(fold_case(name))) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  while (t.by_atom.count(t.next_atom)) ++t.next_atom;
  // next_atom is 16 bits wide and goes from 0xFFFF to 0. No class has atom 0, so the search stops
  // there and later registrations fail as well.
  if (t.next_atom == 0) {  // every atom is taken
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto cls = make_class(*lpWndClass, name, t.next_atom++);
  add_locked(t, cls);
  return cls->atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  // find_class takes wm_lock itself, so it has to run before the guard below.
  auto cls = find_class(lpClassName);
  std::lock_guard<std::mutex> guard(wm_lock());
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->live_windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& t = classes_locked();
  // Erased by the record's own name, as the caller may have passed an atom.
  t.by_name.erase(fold_case(cls->name));
  t.by_atom.erase(cls->atom);
  return TRUE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
  auto cls = find_class(lpClassName);
  if (!cls || !lpWndClass) {
    SetLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *lpWndClass = cls->info;
  return TRUE;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  auto w = find_window_or_fail(hWnd);
  if (!w || !lpClassName || nMaxCount <= 0) return 0;
  const std::u16string& name = w->cls->name;
  // nMaxCount includes the terminator: with 4, "Button" is cut to "But" and 3 is returned.
  const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
  name.copy(lpClassName, n);
  lpClassName[n] = 0;
  return static_cast<int>(n);
}
