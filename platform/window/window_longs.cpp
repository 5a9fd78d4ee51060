#include "window_state.h"

#include <cstring>

namespace ce::window {
namespace {

// The plain fields behind negative indices; null for an index that names none of them.
LONG_PTR* field_locked(window& w, int index) {
  if (index == GWLP_ID) return &w.id;
  if (index == GWLP_USERDATA) return &w.user_data;
  return nullptr;
}

template <typename T>
bool extra_slot_ok(const window& w, int index) {
  return index >= 0 && static_cast<size_t>(index) + sizeof(T) <= w.extra.size();
}

template <typename T>
T exchange_extra_locked(window& w, int index, const T* value) {
  T old;
  std::memcpy(&old, w.extra.data() + index, sizeof(T));
  if (value) std::memcpy(w.extra.data() + index, value, sizeof(T));
  return old;
}

// The fields that hold a pointer: a 32-bit long would cut it, and a procedure set that way would be called
// at a wild address, so only the pointer-sized calls reach them.
template <typename T>
bool cuts_pointer(int index) {
  return sizeof(T) < sizeof(LONG_PTR) && (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT);
}

// Reads (value null) or replaces a window's long; the previous value is returned.
template <typename T>
T exchange_long(HWND hwnd, int index, const T* value) {
  auto w = find_window_or_fail(hwnd);
  if (!w) return 0;
  if (cuts_pointer<T>(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::lock_guard<std::mutex> guard(wm_lock());
  if (index >= 0) {
    if (!extra_slot_ok<T>(*w, index)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return exchange_extra_locked<T>(*w, index, value);
  }
  switch (index) {
    case GWL_STYLE: {
      const T old = static_cast<T>(w->style);
      if (value) w->style = static_cast<DWORD>(*value);
      return old;
    }
    case GWL_EXSTYLE: {
      const T old = static_cast<T>(w->ex_style);
      if (value) w->ex_style = static_cast<DWORD>(*value);
      return old;
    }
    case GWLP_WNDPROC: {
      const T old = static_cast<T>(reinterpret_cast<LONG_PTR>(w->proc));
      if (value) w->proc = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(*value));
      return old;
    }
    case GWLP_HINSTANCE: return static_cast<T>(reinterpret_cast<LONG_PTR>(w->instance));
    case GWLP_HWNDPARENT: return static_cast<T>(reinterpret_cast<LONG_PTR>(w->parent));
    default: break;
  }
  LONG_PTR* field = field_locked(*w, index);
  if (!field) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  const T old = static_cast<T>(*field);
  if (value) *field = static_cast<LONG_PTR>(*value);
  return old;
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) { return exchange_long<LONG>(hWnd, nIndex, nullptr); }

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) { return exchange_long<LONG>(hWnd, nIndex, &dwNewLong); }

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) { return exchange_long<LONG_PTR>(hWnd, nIndex, nullptr); }

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return exchange_long<LONG_PTR>(hWnd, nIndex, &dwNewLong);
}
