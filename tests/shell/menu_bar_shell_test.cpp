// SHCreateMenuBar and the soft-key bar it makes: resources, geometry, ownership, taps and soft keys.
#include "menu_bar_images.h"
#include "message_recorder.h"
#include "state_lines.h"

#include <aygshell.h>
#include <ce_internal/input_panel.h>
#include <ce_internal/window_manager.h>
#include <ce_testing/display.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using shell_tests::bar_module;
using shell_tests::bar_words;
using shell_tests::button_words;
using shell_tests::field;
using shell_tests::line_starting;
using shell_tests::message_recorder;
using shell_tests::recorded;
using shell_tests::state_lines;

constexpr UINT program_bar = 59139;
constexpr WORD done = 0xE790;
constexpr WORD cancel = 0xE791;

RECT parse_rect(const std::string& text) {
  int l = -1, t = -1, r = -1, b = -1;
  std::sscanf(text.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b);
  return RECT{l, t, r, b};
}

SHMENUBARINFO bar_info(HWND owner, HINSTANCE module, UINT id, DWORD flags = 0) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = owner;
  info.dwFlags = flags;
  info.nToolBarId = id;
  info.hInstRes = module;
  return info;
}

std::vector<WORD> commands_to(message_recorder& r, HWND owner) {
  std::vector<WORD> ids;
  for (const recorded& m : r.take())
    if (m.msg == WM_COMMAND && m.hwnd == owner) {
      EXPECT_EQ(HIWORD(m.wParam), 0) << "notify code";
      EXPECT_EQ(m.lParam, 0) << "no control window";
      ids.push_back(LOWORD(m.wParam));
    }
  return ids;
}

LPARAM at(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

// A point inside a screen rectangle, in the bar's client coordinates.
POINT inside(HWND bar, const RECT& screen_rect) {
  POINT pt{(screen_rect.left + screen_rect.right) / 2, (screen_rect.top + screen_rect.bottom) / 2};
  ScreenToClient(bar, &pt);
  return pt;
}

RECT key_rect(HWND bar, int index) {
  return parse_rect(field(line_starting(state_lines(bar), "button index=" + std::to_string(index)), "rect"));
}

RECT sip_rect(HWND bar) { return parse_rect(field(line_starting(state_lines(bar), "sip_button"), "rect")); }

void tap(HWND bar, POINT down, POINT up) {
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(down));
  SendMessageW(bar, WM_LBUTTONUP, 0, at(up));
}

class MenuBar : public ::testing::Test {
 protected:
  MenuBar() : recorder_({WM_COMMAND, WM_KEYDOWN}) {}
  void SetUp() override {
    SipShowIM(SIPF_OFF);
    owner_ = recorder_.make_window();
  }
  void TearDown() override { SipShowIM(SIPF_OFF); }

  // The program's own Done/Cancel bar on owner_.
  HWND program_bar_window(DWORD flags = 0) {
    SHMENUBARINFO info = bar_info(owner_, GetModuleHandleW(nullptr), program_bar, flags);
    EXPECT_TRUE(SHCreateMenuBar(&info));
    recorder_.take();
    return info.hwndMB;
  }

  message_recorder recorder_;
  HWND owner_ = nullptr;
};

TEST_F(MenuBar, RefusesABadRecordOrOwnerAndMakesNoWindow) {
  HWND gone = recorder_.make_window();
  DestroyWindow(gone);
  const size_t windows = ce_testing::top_level_windows().size();
  SHMENUBARINFO device_size = bar_info(owner_, GetModuleHandleW(nullptr), program_bar);
  device_size.cbSize = 36;  // the device's size of the record, not this host's
  SHMENUBARINFO no_owner = bar_info(nullptr, GetModuleHandleW(nullptr), program_bar);
  SHMENUBARINFO dead_owner = bar_info(gone, GetModuleHandleW(nullptr), program_bar);
  ASSERT_NE(sizeof(SHMENUBARINFO), 36u) << "pointers are 64-bit here";
  SetLastError(0);
  EXPECT_FALSE(SHCreateMenuBar(nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  for (SHMENUBARINFO* info : {&device_size, &no_owner, &dead_owner}) {
    SetLastError(0);
    EXPECT_FALSE(SHCreateMenuBar(info));
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(info->hwndMB, nullptr);
  }
  EXPECT_EQ(ce_testing::top_level_windows().size(), windows);
}

TEST_F(MenuBar, MalformedResourcesAreRefusedWithoutAWindow) {
  const std::vector<WORD> one = button_words(100, 704);
  std::vector<WORD> count_too_large = bar_words({one});
  count_too_large[1] = 2;
  const std::vector<WORD> seven_short = [&] {
    std::vector<WORD> w = bar_words({one});
    w.pop_back();
    return w;
  }();
  const struct {
    const char* name;
    std::vector<WORD> words;
    bool made;
    size_t keys;
  } cases[] = {
      {"no words", {}, false, 0},
      {"one word", {0xE703}, false, 0},
      {"count larger than the buttons given", count_too_large, false, 0},
      {"last button one word short", seven_short, false, 0},
      {"no buttons", bar_words({}), true, 0},
      {"one button", bar_words({one}), true, 1},
      {"two buttons", bar_words({one, button_words(101, 705)}), true, 2},
      {"three buttons: more than the two soft keys", bar_words({one, one, one}), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar_module module(c.words);
    ASSERT_NE(module.get(), nullptr);
    const size_t windows = ce_testing::top_level_windows().size();
    SHMENUBARINFO info = bar_info(owner_, module.get(), bar_module::id);
    SetLastError(0);
    EXPECT_EQ(SHCreateMenuBar(&info), c.made ? TRUE : FALSE);
    EXPECT_EQ(ce_testing::top_level_windows().size(), windows + (c.made ? 1 : 0));
    if (!c.made) {
      EXPECT_EQ(info.hwndMB, nullptr);
      EXPECT_NE(GetLastError(), 0u);
      continue;
    }
    ASSERT_TRUE(IsWindow(info.hwndMB));
    const auto lines = state_lines(info.hwndMB);
    EXPECT_EQ(line_starting(lines, "button index=" + std::to_string(c.keys)), "") << "one key too many";
    if (c.keys) {
      EXPECT_NE(line_starting(lines, "button index=" + std::to_string(c.keys - 1)), "");
    }
    DestroyWindow(info.hwndMB);
  }
}

TEST_F(MenuBar, AResourceThatIsMissingIsRefused) {
  bar_module module(bar_words({button_words(100, 704)}));
  SHMENUBARINFO info = bar_info(owner_, module.get(), bar_module::id + 1);
  SetLastError(0);
  EXPECT_FALSE(SHCreateMenuBar(&info));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(info.hwndMB, nullptr);
}

TEST_F(MenuBar, TheProgramsBarShowsDoneLeftAndCancelRightAlongTheBottom) {
  const HWND active = GetActiveWindow();
  const HWND bar = program_bar_window();
  ASSERT_TRUE(IsWindow(bar));
  EXPECT_EQ(GetWindow(bar, GW_OWNER), owner_);
  EXPECT_EQ(GetActiveWindow(), active) << "the bar does not take the activation";
  ce_testing::window_state state;
  ASSERT_TRUE(ce_testing::describe_window(bar, &state));
  EXPECT_EQ(state.class_name, MENUBAR_CLASSW);
  EXPECT_TRUE(state.visible);
  EXPECT_TRUE(state.style & WS_POPUP);
  const RECT band = ce::internal::current_screen().menu_bar;
  EXPECT_EQ(state.rect.left, band.left);
  EXPECT_EQ(state.rect.top, band.top);
  EXPECT_EQ(state.rect.right, band.right);
  EXPECT_EQ(state.rect.bottom, band.bottom);
  EXPECT_EQ(band.bottom - band.top, 26);

  const auto lines = state_lines(bar);
  const std::string left = line_starting(lines, "button index=0");
  const std::string right = line_starting(lines, "button index=1");
  EXPECT_EQ(field(left, "command"), std::to_string(done));
  EXPECT_EQ(field(left, "text"), "\"Done\"");
  EXPECT_EQ(field(right, "command"), std::to_string(cancel));
  EXPECT_EQ(field(right, "text"), "\"Cancel\"");
  for (const auto& line : {left, right}) {
    EXPECT_EQ(field(line, "enabled"), "1");
    EXPECT_EQ(field(line, "pressed"), "0");
  }
  const RECT l = key_rect(bar, 0), s = sip_rect(bar), r = key_rect(bar, 1);
  for (const RECT& part : {l, s, r}) {
    EXPECT_EQ(part.top, band.top);
    EXPECT_EQ(part.bottom, band.bottom);
  }
  EXPECT_EQ(l.left, band.left);
  EXPECT_EQ(l.right, s.left);
  EXPECT_EQ(s.right, r.left);
  EXPECT_EQ(r.right, band.right);
  EXPECT_LT(s.left, s.right);
  EXPECT_LE(std::abs((s.left - band.left) - (band.right - s.right)), 1) << "the input-panel button sits in the middle";
  EXPECT_EQ(field(line_starting(lines, "sip_button"), "panel"), "0");
}

TEST_F(MenuBar, GoesWithItsOwner) {
  const HWND bar = program_bar_window();
  ASSERT_TRUE(IsWindow(bar));
  DestroyWindow(owner_);
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MenuBar, FlagsHideTheBarOrItsInputPanelButtonOrLeaveItEmpty) {
  const HWND hidden = program_bar_window(SHCMBF_HIDDEN);
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_NE(line_starting(state_lines(hidden), "button index=1"), "");

  const HWND no_sip = program_bar_window(SHCMBF_HIDESIPBUTTON);
  EXPECT_EQ(line_starting(state_lines(no_sip), "sip_button"), "");
  EXPECT_EQ(key_rect(no_sip, 0).right, key_rect(no_sip, 1).left) << "the keys share the bar";

  SHMENUBARINFO empty = bar_info(owner_, nullptr, 1, SHCMBF_EMPTYBAR);  // no resource is read
  ASSERT_TRUE(SHCreateMenuBar(&empty));
  const auto lines = state_lines(empty.hwndMB);
  EXPECT_EQ(line_starting(lines, "button"), "");
  EXPECT_NE(line_starting(lines, "sip_button"), "");
}

TEST_F(MenuBar, CaptionsComeFromTheStringsAndAMissingOneIsEmpty) {
  bar_module module(bar_words({button_words(100, 705), button_words(101, 706, 0)}));
  SHMENUBARINFO info = bar_info(owner_, module.get(), bar_module::id);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  const auto lines = state_lines(info.hwndMB);
  EXPECT_EQ(field(line_starting(lines, "button index=0"), "text"), "\"Right\"");
  EXPECT_EQ(field(line_starting(lines, "button index=1"), "text"), "\"\"");
  EXPECT_EQ(field(line_starting(lines, "button index=1"), "enabled"), "0") << "state without TBSTATE_ENABLED";
}

TEST_F(MenuBar, ATapSendsTheKeysCommandToTheOwner) {
  const HWND bar = program_bar_window();
  const POINT left = inside(bar, key_rect(bar, 0)), right = inside(bar, key_rect(bar, 1));
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(right));
  EXPECT_EQ(field(line_starting(state_lines(bar), "button index=1"), "pressed"), "1");
  EXPECT_TRUE(commands_to(recorder_, owner_).empty()) << "nothing until the release";
  SendMessageW(bar, WM_LBUTTONUP, 0, at(right));
  EXPECT_EQ(commands_to(recorder_, owner_), std::vector<WORD>{cancel});
  EXPECT_EQ(field(line_starting(state_lines(bar), "button index=1"), "pressed"), "0");
  tap(bar, left, left);
  EXPECT_EQ(commands_to(recorder_, owner_), std::vector<WORD>{done});
}

TEST_F(MenuBar, AReleaseElsewhereCancelsTheTap) {
  const HWND bar = program_bar_window();
  const POINT left = inside(bar, key_rect(bar, 0));
  const struct {
    const char* name;
    POINT up;
  } releases[] = {
      {"on the other key", inside(bar, key_rect(bar, 1))},
      {"on the input-panel button", inside(bar, sip_rect(bar))},
      {"outside the bar", POINT{-5, -40}},
  };
  for (const auto& r : releases) {
    SCOPED_TRACE(r.name);
    tap(bar, left, r.up);
    EXPECT_TRUE(commands_to(recorder_, owner_).empty());
    EXPECT_EQ(field(line_starting(state_lines(bar), "button index=0"), "pressed"), "0");
    EXPECT_FALSE(ce::internal::input_panel_shown());
  }
  // A release without a press before it does nothing either.
  SendMessageW(bar, WM_LBUTTONUP, 0, at(left));
  EXPECT_TRUE(commands_to(recorder_, owner_).empty());
}

TEST_F(MenuBar, ADisabledKeyDoesNothing) {
  bar_module module(bar_words({button_words(100, 704, 0)}));
  SHMENUBARINFO info = bar_info(owner_, module.get(), bar_module::id);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  const POINT key = inside(info.hwndMB, key_rect(info.hwndMB, 0));
  SendMessageW(info.hwndMB, WM_LBUTTONDOWN, MK_LBUTTON, at(key));
  EXPECT_EQ(field(line_starting(state_lines(info.hwndMB), "button index=0"), "pressed"), "0");
  SendMessageW(info.hwndMB, WM_LBUTTONUP, 0, at(key));
  PostMessageW(owner_, WM_KEYDOWN, VK_F1, 0);
  message_recorder::pump();
  EXPECT_TRUE(commands_to(recorder_, owner_).empty());
}

TEST_F(MenuBar, SoftKeysF1AndF2PressTheBarOfTheWindowsTopLevelWindow) {
  program_bar_window();
  const HWND child = recorder_.make_child(owner_);
  const struct {
    const char* name;
    HWND target;
    WPARAM vk;
    std::vector<WORD> commands;
    bool reaches_window;
  } cases[] = {
      {"F1 to the owner", owner_, VK_F1, {done}, false},
      {"F2 to a child of the owner", child, VK_F2, {cancel}, false},
      {"F3 is no soft key", child, VK_F1 + 2, {}, true},
      {"an ordinary key", owner_, 'A', {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.take();
    PostMessageW(c.target, WM_KEYDOWN, c.vk, 0);
    message_recorder::pump();
    std::vector<WORD> commands;
    bool reached = false;
    for (const recorded& m : recorder_.take()) {
      if (m.msg == WM_COMMAND && m.hwnd == owner_) commands.push_back(LOWORD(m.wParam));
      if (m.msg == WM_KEYDOWN && m.hwnd == c.target) reached = true;
    }
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(reached, c.reaches_window) << "a soft key is used up by the bar";
  }
}

TEST_F(MenuBar, SoftKeysOfAWindowWithoutABarOrWithoutThatKeyReachTheWindow) {
  bar_module module(bar_words({button_words(100, 704)}));
  SHMENUBARINFO info = bar_info(owner_, module.get(), bar_module::id);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  const HWND other = recorder_.make_window();
  recorder_.take();
  PostMessageW(owner_, WM_KEYDOWN, VK_F2, 0);  // this bar has one key only
  PostMessageW(other, WM_KEYDOWN, VK_F1, 0);   // no bar at all
  message_recorder::pump();
  const auto log = recorder_.take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].msg, UINT(WM_KEYDOWN));
  EXPECT_EQ(log[1].msg, UINT(WM_KEYDOWN));
}

TEST_F(MenuBar, AnOwnerThatGoesOnTheCommandTakesTheBarWithIt) {
  const HWND bar = program_bar_window();
  const POINT left = inside(bar, key_rect(bar, 0));
  const HWND owner = owner_;
  recorder_.on_next(WM_COMMAND, [owner](const recorded&) { DestroyWindow(owner); });
  tap(bar, left, left);
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(IsWindow(bar));

  owner_ = recorder_.make_window();
  program_bar_window();
  const HWND again = owner_;
  recorder_.on_next(WM_COMMAND, [again](const recorded&) { DestroyWindow(again); });
  PostMessageW(owner_, WM_KEYDOWN, VK_F2, 0);
  message_recorder::pump();
  EXPECT_FALSE(IsWindow(again));
}

TEST_F(MenuBar, TheInputPanelButtonRaisesAndLowersThePanel) {
  const HWND bar = program_bar_window();
  const POINT sip = inside(bar, sip_rect(bar));
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(sip));
  EXPECT_EQ(field(line_starting(state_lines(bar), "sip_button"), "pressed"), "1");
  SendMessageW(bar, WM_LBUTTONUP, 0, at(sip));
  EXPECT_TRUE(ce::internal::input_panel_shown());
  EXPECT_EQ(field(line_starting(state_lines(bar), "sip_button"), "panel"), "1");
  tap(bar, sip, sip);
  EXPECT_FALSE(ce::internal::input_panel_shown());
  EXPECT_EQ(field(line_starting(state_lines(bar), "sip_button"), "panel"), "0");
  EXPECT_TRUE(commands_to(recorder_, owner_).empty());
}

TEST_F(MenuBar, ABarOfTheClassAloneIsEmptyAndHarmless) {
  const HWND bar = CreateWindowExW(0, MENUBAR_CLASSW, u"", WS_POPUP, 0, 0, 240, 26, owner_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsWindow(bar));
  tap(bar, POINT{5, 5}, POINT{5, 5});
  EXPECT_EQ(line_starting(state_lines(bar), "button"), "");
  DestroyWindow(bar);
}

}  // namespace
