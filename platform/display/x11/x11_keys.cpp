#include "x11_keys.h"

#include <X11/keysym.h>

namespace ce::display::x11 {
namespace {

struct named_key {
  KeySym sym;
  UINT vk;
  char16_t character;
};

// Keys that are not letters or digits: the character is the control code the device types for them.
constexpr named_key named_keys[] = {
    {XK_Return, VK_RETURN, u'\r'},  {XK_KP_Enter, VK_RETURN, u'\r'}, {XK_Escape, VK_ESCAPE, 0x1B},
    {XK_Tab, VK_TAB, u'\t'},        {XK_ISO_Left_Tab, VK_TAB, u'\t'}, {XK_BackSpace, VK_BACK, 0x08},
    {XK_space, VK_SPACE, u' '},     {XK_Left, VK_LEFT, 0},           {XK_Up, VK_UP, 0},
    {XK_Right, VK_RIGHT, 0},        {XK_Down, VK_DOWN, 0},           {XK_Prior, VK_PRIOR, 0},
    {XK_Next, VK_NEXT, 0},          {XK_Home, VK_HOME, 0},           {XK_End, VK_END, 0},
    {XK_F1, VK_F1, 0},              {XK_F2, VK_F2, 0},               {XK_Delete, VK_DELETE, 0},
    {XK_Shift_L, VK_SHIFT, 0},      {XK_Shift_R, VK_SHIFT, 0},       {XK_Control_L, VK_CONTROL, 0},
    {XK_Control_R, VK_CONTROL, 0},
};

// The character of a letter or digit as typed (upper case with shift or caps lock).
char16_t typed_character(KeySym typed) {
  if ((typed >= XK_a && typed <= XK_z) || (typed >= XK_A && typed <= XK_Z) || (typed >= XK_0 && typed <= XK_9))
    return static_cast<char16_t>(typed);
  return 0;
}

}  // namespace

device_key device_key_for(KeySym base, KeySym typed) {
  for (const named_key& k : named_keys)
    if (k.sym == base) return device_key{k.vk, k.character};
  // The device's virtual keys of letters are their capitals, of digits the digits.
  if (base >= XK_a && base <= XK_z) return device_key{static_cast<UINT>('A' + (base - XK_a)), typed_character(typed)};
  if (base >= XK_0 && base <= XK_9) return device_key{static_cast<UINT>(base), typed_character(typed)};
  return device_key{};
}

}  // namespace ce::display::x11
