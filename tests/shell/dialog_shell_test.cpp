// SHInitDialog against the screen model, and the shell's activation record.
#include "shell_windows.h"

#include <aygshell.h>
#include <ce_internal/top_bar.h>
#include <ce_internal/window_manager.h>
#include <windows.h>

#include <gtest/gtest.h>

// Beside RECT, where the comparisons of the test framework look for them.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Lets a failed comparison print the four edges of both rectangles.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

RECT window_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Runs each flag combination against a new window, because a case that resizes the dialog would
// spoil the starting rectangle of the next one.
TEST(ShInitDialog, SizesTheDialogToTheScreenAndSetsTheOkButtonAsItsFlagsSay) {
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  const RECT desktop = screen.visible_desktop;
  // The constructor of test_windows places top at 10,20 with a size of 100 by 80, which gives
  // right 110 and bottom 100.
  const RECT unchanged{10, 20, 110, 100};
  // Only the bottom edge differs from the desktop: it is the full screen height, so the dialog
  // also covers whatever lies below the visible desktop.
  const RECT no_menu_bar{desktop.left, desktop.top, desktop.right, screen.height};
  struct flags_case {
    const char* name;
    // Says whether the flags count at all. The last case passes the same 13 as the first, but with
    // mask 0, and the dialog keeps its place and gets no button.
    DWORD mask;
    DWORD flags;
    RECT rect;
    bool ok_button;
  } cases[] = {
      {"done, full screen, input panel down", SHIDIM_FLAGS, 13, desktop, true},
      {"sized", SHIDIM_FLAGS, SHIDIF_SIZEDLG, desktop, false},
      {"full screen without menu bar", SHIDIM_FLAGS, SHIDIF_FULLSCREENNOMENUBAR, no_menu_bar, false},
      {"no flags", SHIDIM_FLAGS, 0, unchanged, false},
      {"flags not marked as given", 0, 13, unchanged, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_windows w;
    ASSERT_EQ(window_rect(w.top), unchanged);
    SHINITDLGINFO info{c.mask, w.top, c.flags};
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(window_rect(w.top), c.rect);
    EXPECT_EQ(ce::internal::has_ok_button(w.top), c.ok_button);
  }
}

TEST(ShInitDialog, TheOkButtonSendsIdok) {
  test_windows w;
  SHINITDLGINFO info{SHIDIM_FLAGS, w.top, SHIDIF_DONEBUTTON};
  ASSERT_TRUE(SHInitDialog(&info));
  // press_ok_button takes no window, so the dialog is brought to the foreground before the press.
  SetForegroundWindow(w.top);
  EXPECT_TRUE(ce::internal::press_ok_button());
  // A command that is still queued reaches the recording procedure only when it is dispatched.
  test_windows::pump();
  // The constructor emptied the list, so this also proves that the press sent one command and no
  // more.
  EXPECT_EQ(test_windows::commands(), std::vector<WORD>{IDOK});
}

TEST(ShInitDialog, RefusesABadRecordOrWindow) {
  // Outlives the inner block, whose end destroys the window, so it then holds a handle that was
  // once valid.
  HWND gone = nullptr;
  {
    test_windows w;
    gone = w.top;
  }
  SHINITDLGINFO no_window{SHIDIM_FLAGS, nullptr, 13};
  SHINITDLGINFO destroyed{SHIDIM_FLAGS, gone, 13};
  EXPECT_FALSE(SHInitDialog(nullptr));
  EXPECT_FALSE(SHInitDialog(&no_window));
  EXPECT_FALSE(SHInitDialog(&destroyed));
}

TEST(ShActivation, DeactivationRemembersTheFocusAndActivationGivesItBack) {
  test_windows w;
  SHACTIVATEINFO sai{};
  sai.cbSize = sizeof sai;
  // The child has the focus when the deactivation arrives, so its handle is what the record must
  // keep.
  SetFocus(w.child);
  EXPECT_TRUE(SHHandleWMActivate(w.top, MAKEWPARAM(WA_INACTIVE, 0), 0, &sai, 0));
  EXPECT_EQ(sai.hwndLastFocus, w.child);
  EXPECT_EQ(sai.fActive, 0u);
  // Moves the focus away from the child; otherwise the GetFocus check below would pass even if
  // activation restored nothing.
  SetFocus(w.top);
  EXPECT_TRUE(SHHandleWMActivate(w.top, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
  EXPECT_EQ(sai.fActive, 1u);
  EXPECT_EQ(GetFocus(), w.child);
  EXPECT_TRUE(SHHandleWMSettingChange(w.top, SPI_SETSIPINFO, 0, &sai));
  EXPECT_EQ(sai.fSipUp, 0u) << "the input panel is down";
  EXPECT_TRUE(SHHandleWMSettingChange(w.top, SPI_SETWORKAREA, 0, &sai));
}

TEST(ShActivation, RefusesABadRecordOrWindow) {
  test_windows w;
  SHACTIVATEINFO device_size{};
  device_size.cbSize = 12;  // the device's size, not this host's
  SHACTIVATEINFO good{};
  // With a correct size here, the null window is the only reason left for a refusal.
  good.cbSize = sizeof good;
  EXPECT_FALSE(SHHandleWMActivate(w.top, WA_ACTIVE, 0, &device_size, 0));
  EXPECT_FALSE(SHHandleWMActivate(w.top, WA_ACTIVE, 0, nullptr, 0));
  EXPECT_FALSE(SHHandleWMActivate(nullptr, WA_ACTIVE, 0, &good, 0));
  EXPECT_FALSE(SHHandleWMSettingChange(w.top, SPI_SETSIPINFO, 0, &device_size));
  EXPECT_FALSE(SHHandleWMSettingChange(nullptr, SPI_SETSIPINFO, 0, &good));
  EXPECT_TRUE(SHInitExtraControls());
}

}  // namespace
