// Raw input from the display becomes queued messages: the pointer goes to the window under it (or the
// one holding the capture), keys to the focus.
#include "input_state.h"
#include "window_state.h"

#include <ce_internal/raw_input.h>

#include <array>
#include <deque>
#include <mutex>

namespace ce::window {
namespace {

struct typed_key {
  UINT vk;
  char16_t character;
};

// Key downs queued but not yet translated keep the character they typed; beyond this many nobody is
// translating them.
constexpr size_t max_untranslated_keys = 64;

struct input_state {
  std::mutex lock;
  HWND capture = nullptr;   // SetCapture
  HWND pressed = nullptr;   // the window that got the button-down while the button is held
  bool button_down = false;
  std::array<bool, 256> keys_down{};
  std::deque<typed_key> untranslated;
};

input_state& state() {
  static input_state s;
  return s;
}

bool enabled(HWND hwnd) { return hwnd && IsWindowEnabled(hwnd); }

void post_mouse(HWND target, UINT msg, WPARAM keys, POINT screen) {
  POINT client = screen;
  ScreenToClient(target, &client);
  PostMessageW(target, msg, keys, MAKELPARAM(client.x, client.y));
}

// The pointer's window for this action: the capture, else the pressed window while the button is held,
// else the window under the point.
HWND pointer_target(POINT screen) {
  HWND capture, pressed;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    capture = state().capture;
    pressed = state().button_down ? state().pressed : nullptr;
  }
  if (capture) return capture;
  return pressed ? pressed : WindowFromPoint(screen);
}

// A click on an inactive top-level window activates it unless the window declines; false when the
// window also asks that the click be dropped.
bool activate_for_click(HWND target) {
  const HWND top = top_level_of(target);
  if (!top || top == GetActiveWindow()) return true;
  const LRESULT answer =
      SendMessageW(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(1 /* HTCLIENT */, WM_LBUTTONDOWN));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activate(top, WA_CLICKACTIVE);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void button_down(POINT screen) {
  const HWND target = pointer_target(screen);
  if (!enabled(target) || !activate_for_click(target)) return;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    state().button_down = true;
    state().pressed = target;
  }
  post_mouse(target, WM_LBUTTONDOWN, MK_LBUTTON, screen);
}

void button_up(POINT screen) {
  const HWND target = pointer_target(screen);
  {
    std::lock_guard<std::mutex> guard(state().lock);
    state().button_down = false;
    state().pressed = nullptr;
  }
  if (enabled(target)) post_mouse(target, WM_LBUTTONUP, 0, screen);
}

void pointer_moved(POINT screen) {
  const HWND target = pointer_target(screen);
  bool held;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    held = state().button_down;
  }
  if (enabled(target)) post_mouse(target, WM_MOUSEMOVE, held ? MK_LBUTTON : 0, screen);
}

// Keys and the wheel go to the focus, or to the active window when nothing has the focus.
HWND keyboard_target() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

void wheel_turned(POINT screen, int notches) {
  const HWND target = keyboard_target();
  bool held;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    held = state().button_down;
  }
  const WPARAM wParam = MAKEWPARAM(held ? MK_LBUTTON : 0, static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA)));
  if (enabled(target)) PostMessageW(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.x, screen.y));
}

// The key message's flags: repeat count 1, bit 30 the key's previous state, bit 31 set on release.
LPARAM key_flags(bool was_down, bool down) {
  LPARAM flags = 1;
  if (was_down) flags |= LPARAM(1) << 30;
  if (!down) flags |= LPARAM(1) << 31;
  return flags;
}

// The character a key down types when no display said which: digits, letters (lower case), and the
// keys that type a control character.
char16_t plain_character_of(WPARAM vk) {
  if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(vk - 'A' + 'a');
  if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
    return static_cast<char16_t>(vk);
  return 0;
}

}  // namespace

char16_t character_of_key_down(WPARAM vk) {
  std::lock_guard<std::mutex> guard(state().lock);
  auto& keys = state().untranslated;
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (it->vk != vk) continue;
    const char16_t character = it->character;
    keys.erase(keys.begin(), it + 1);  // older key downs were never translated
    return character;
  }
  return plain_character_of(vk);
}

void forget_input_of(HWND hwnd) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (state().capture == hwnd) state().capture = nullptr;
  if (state().pressed == hwnd) state().pressed = nullptr;
}

}  // namespace ce::window

namespace ce::internal {

void mouse_input(mouse_action action, POINT screen, int wheel_delta) {
  using namespace ce::window;
  switch (action) {
    case mouse_action::left_down:
      button_down(screen);
      break;
    case mouse_action::left_up:
      button_up(screen);
      break;
    case mouse_action::move:
      pointer_moved(screen);
      break;
    case mouse_action::wheel:
      wheel_turned(screen, wheel_delta);
      break;
  }
}

void key_input(UINT vk, bool down, char16_t character) {
  using namespace ce::window;
  bool was_down;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    was_down = state().keys_down[vk & 0xFF];
    state().keys_down[vk & 0xFF] = down;
    if (down) {
      auto& keys = state().untranslated;
      if (keys.size() == max_untranslated_keys) keys.pop_front();
      keys.push_back(typed_key{vk, character});
    }
  }
  const HWND target = keyboard_target();
  if (enabled(target)) PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, vk, key_flags(was_down, down));
}

void close_requested() {
  if (HWND active = GetActiveWindow()) PostMessageW(active, WM_CLOSE, 0, 0);
}

}  // namespace ce::internal

using namespace ce::window;

HWND WINAPI SetCapture(HWND hWnd) {
  if (hWnd && !find_window_or_fail(hWnd)) return nullptr;
  HWND previous;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    previous = state().capture;
    state().capture = hWnd;
  }
  if (previous && previous != hWnd) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return previous;
}

BOOL WINAPI ReleaseCapture() {
  HWND previous;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    previous = state().capture;
    state().capture = nullptr;
  }
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().capture;
}

SHORT WINAPI GetKeyState(int nVirtKey) {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().keys_down[static_cast<unsigned>(nVirtKey) & 0xFF] ? static_cast<SHORT>(0x8000) : 0;
}
