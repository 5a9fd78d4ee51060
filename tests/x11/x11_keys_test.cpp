// gtest comes before the X headers, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include "x11_keys.h"
#include "x11_scale.h"

#include <X11/keysym.h>

namespace {

using ce::display::x11::chosen_scale;
using ce::display::x11::device_key_for;

TEST(X11Keys, MapToDeviceKeysAndCharacters) {
  struct key_case {
    KeySym base;
    KeySym typed;
    UINT vk;
    char16_t character;
  } cases[] = {
      {XK_Return, XK_Return, VK_RETURN, u'\r'}, {XK_KP_Enter, XK_KP_Enter, VK_RETURN, u'\r'},
      {XK_Escape, XK_Escape, VK_ESCAPE, 0x1B},  {XK_Tab, XK_ISO_Left_Tab, VK_TAB, u'\t'},
      {XK_BackSpace, XK_BackSpace, VK_BACK, 8}, {XK_space, XK_space, VK_SPACE, u' '},
      {XK_Left, XK_Left, VK_LEFT, 0},           {XK_Up, XK_Up, VK_UP, 0},
      {XK_Right, XK_Right, VK_RIGHT, 0},        {XK_Down, XK_Down, VK_DOWN, 0},
      {XK_Prior, XK_Prior, VK_PRIOR, 0},        {XK_Next, XK_Next, VK_NEXT, 0},
      {XK_Home, XK_Home, VK_HOME, 0},           {XK_End, XK_End, VK_END, 0},
      {XK_F1, XK_F1, VK_F1, 0},                 {XK_F2, XK_F2, VK_F2, 0},
      {XK_a, XK_a, 'A', u'a'},                  {XK_a, XK_A, 'A', u'A'},  // shift or caps lock
      {XK_z, XK_z, 'Z', u'z'},                  {XK_0, XK_0, '0', u'0'},
      {XK_9, XK_parenleft, '9', 0},             {XK_Shift_L, XK_Shift_L, VK_SHIFT, 0},
      {XK_F3, XK_F3, 0, 0},                     {XK_eacute, XK_eacute, 0, 0},  // not on the device
  };
  for (const auto& c : cases) {
    const auto key = device_key_for(c.base, c.typed);
    EXPECT_EQ(key.vk, c.vk) << "keysym " << std::hex << c.base;
    EXPECT_EQ(key.character, c.character) << "keysym " << std::hex << c.base << " typed " << c.typed;
  }
}

TEST(X11Scale, SettingOrTheLargestFactorThatFits) {
  struct scale_case {
    const char* setting;
    int device_height;
    int x_height;
    int scale;
  } cases[] = {
      {"3", 320, 1080, 3},    {"1", 320, 2160, 1},   {nullptr, 320, 1080, 2},  // 864 px of 1080 fit
      {nullptr, 320, 2160, 5}, {nullptr, 320, 300, 1}, {"", 320, 1200, 3},
      {"0", 320, 1080, 2},     {"17", 320, 1080, 2},   {"2x", 320, 1080, 2},    // refused settings
      {nullptr, 320, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chosen_scale(c.setting, c.device_height, c.x_height), c.scale)
        << (c.setting ? c.setting : "(unset)") << " on " << c.x_height;
}

}  // namespace
