// What an X key means on the device: its virtual-key code and the character it types.
#pragma once

#include <windows.h>

#include <X11/X.h>

namespace ce::display::x11 {

struct device_key {
  UINT vk = 0;              // 0: a key the device does not have
  char16_t character = 0;  // 0: the key types nothing
};

// base: the key's symbol without modifiers (XLookupKeysym index 0); typed: the symbol XLookupString
// gave with the modifiers held (shift, caps lock), which decides the character.
device_key device_key_for(KeySym base, KeySym typed);

}  // namespace ce::display::x11
