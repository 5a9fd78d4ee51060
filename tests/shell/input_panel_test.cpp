// The input panel: its rectangles, showing and hiding it, the notice every top-level window gets, its
// window, and what the shell's other calls make of it.
#include "message_recorder.h"

#include <aygshell.h>
#include <ce_internal/input_panel.h>
#include <ce_internal/window_manager.h>
#include <ce_testing/display.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <thread>

static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

using shell_tests::message_recorder;
using shell_tests::recorded;

SIPINFO sip_info() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(SipGetInfo(&info));
  return info;
}

// The panel's window as the window tree shows it (hwnd null when there is none).
ce_testing::window_state panel_window() {
  for (HWND h : ce_testing::top_level_windows()) {
    ce_testing::window_state s;
    if (ce_testing::describe_window(h, &s) && s.class_name == ce::internal::input_panel_class) return s;
  }
  return {};
}

class InputPanel : public ::testing::Test {
 protected:
  InputPanel() : recorder_({WM_SETTINGCHANGE, WM_APP}) {}
  void SetUp() override {
    first_ = recorder_.make_window();
    second_ = recorder_.make_window(RECT{0, 26, 240, 294}, false);
    SipShowIM(SIPF_OFF);
    recorder_.take();
  }
  void TearDown() override { SipShowIM(SIPF_OFF); }

  // How many WM_SETTINGCHANGE SPI_SETSIPINFO each window got.
  std::map<HWND, int> notices() {
    std::map<HWND, int> count;
    for (const recorded& m : recorder_.take())
      if (m.msg == WM_SETTINGCHANGE) {
        EXPECT_EQ(m.wParam, WPARAM(SPI_SETSIPINFO));
        ++count[m.hwnd];
      }
    return count;
  }

  message_recorder recorder_;
  HWND first_ = nullptr;
  HWND second_ = nullptr;
};

TEST_F(InputPanel, GetInfoRefusesANullRecordOrAnotherSize) {
  SIPINFO device_size{};
  device_size.cbSize = 48;  // the device's size of the record, not this host's
  ASSERT_NE(sizeof(SIPINFO), 48u);
  SIPINFO zero{};
  EXPECT_FALSE(SipGetInfo(nullptr));
  EXPECT_FALSE(SipGetInfo(&device_size));
  EXPECT_FALSE(SipGetInfo(&zero));
  EXPECT_EQ(device_size.fdwFlags, 0u) << "a refused record is left alone";
}

TEST_F(InputPanel, RectanglesFollowThePanelsState) {
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  const RECT panel{0, screen.menu_bar.top - 80, screen.width, screen.menu_bar.top};
  SIPINFO hidden = sip_info();
  EXPECT_EQ(hidden.fdwFlags, DWORD(SIPF_DOCKED));
  EXPECT_EQ(hidden.rcSipRect, panel);
  EXPECT_EQ(hidden.rcVisibleDesktop, screen.visible_desktop);

  ASSERT_TRUE(SipShowIM(SIPF_ON));
  SIPINFO shown = sip_info();
  EXPECT_EQ(shown.fdwFlags, DWORD(SIPF_DOCKED | SIPF_ON));
  EXPECT_EQ(shown.rcSipRect, panel);
  const RECT above_panel{screen.visible_desktop.left, screen.visible_desktop.top, screen.visible_desktop.right,
                         panel.top};
  EXPECT_EQ(shown.rcVisibleDesktop, above_panel);
}

TEST_F(InputPanel, EveryTopLevelWindowHearsOfEachChangeOnce) {
  const struct {
    DWORD flag;
    bool changes;
  } steps[] = {{SIPF_ON, true}, {SIPF_ON, false}, {SIPF_OFF, true}, {SIPF_OFF, false}, {SIPF_ON, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.flag);
    EXPECT_TRUE(SipShowIM(step.flag));
    const std::map<HWND, int> expected =
        step.changes ? std::map<HWND, int>{{first_, 1}, {second_, 1}} : std::map<HWND, int>{};
    EXPECT_EQ(notices(), expected) << "hidden windows hear of it too";
  }
}

TEST_F(InputPanel, OtherFlagsAreRefusedAndChangeNothing) {
  for (DWORD flag : {DWORD(SIPF_DOCKED), DWORD(SIPF_ON | SIPF_DOCKED), DWORD(SIPF_LOCKED), DWORD(0x100)}) {
    SCOPED_TRACE(flag);
    EXPECT_FALSE(SipShowIM(flag));
    EXPECT_FALSE(ce::internal::input_panel_shown());
    EXPECT_TRUE(notices().empty());
  }
}

TEST_F(InputPanel, ItsWindowShowsWhileThePanelIsUpWithoutTakingTheActivation) {
  const HWND active = GetActiveWindow();
  ASSERT_TRUE(SipShowIM(SIPF_ON));
  ce_testing::window_state shown = panel_window();
  ASSERT_NE(shown.hwnd, nullptr);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(shown.rect, sip_info().rcSipRect);
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(ce_testing::top_level_windows().front(), shown.hwnd) << "the panel lies on top";
  ASSERT_TRUE(SipShowIM(SIPF_OFF));
  EXPECT_FALSE(panel_window().visible);
  EXPECT_EQ(panel_window().hwnd, shown.hwnd) << "one panel window, kept";
}

TEST_F(InputPanel, AnotherThreadMayShowItAndTheWindowsHearOfItOnTheirOwnThread) {
  ASSERT_NE(panel_window().hwnd, nullptr) << "made on this thread by SetUp";
  const DWORD ui_thread = GetCurrentThreadId();
  std::thread other([&] {
    EXPECT_TRUE(SipShowIM(SIPF_ON));
    PostMessageW(first_, WM_APP, 0, 0);  // done
  });
  MSG m;
  bool done = false;
  while (!done && GetMessageW(&m, nullptr, 0, 0)) {
    DispatchMessageW(&m);
    done = m.message == WM_APP;
  }
  other.join();
  message_recorder::pump();
  EXPECT_EQ(GetCurrentThreadId(), ui_thread);
  EXPECT_EQ(notices(), (std::map<HWND, int>{{first_, 1}, {second_, 1}}));
  EXPECT_TRUE(panel_window().visible) << "the panel's window follows on its own thread";
}

TEST_F(InputPanel, InitDialogLowersThePanelAndThePlainSizingLeavesRoomForIt) {
  const ce::internal::screen_layout screen = ce::internal::current_screen();
  ASSERT_TRUE(SipShowIM(SIPF_ON));
  const RECT above_panel = sip_info().rcVisibleDesktop;
  SHINITDLGINFO sized{SHIDIM_FLAGS, first_, SHIDIF_SIZEDLG};
  ASSERT_TRUE(SHInitDialog(&sized));
  RECT r{};
  GetWindowRect(first_, &r);
  EXPECT_EQ(r, above_panel);
  SHINITDLGINFO full{SHIDIM_FLAGS, first_, SHIDIF_SIZEDLGFULLSCREEN};
  ASSERT_TRUE(SHInitDialog(&full));
  GetWindowRect(first_, &r);
  EXPECT_EQ(r, screen.visible_desktop);
  EXPECT_TRUE(ce::internal::input_panel_shown());
  recorder_.take();

  SHINITDLGINFO sip_down{SHIDIM_FLAGS, first_, SHIDIF_SIPDOWN};
  ASSERT_TRUE(SHInitDialog(&sip_down));
  EXPECT_FALSE(ce::internal::input_panel_shown());
  EXPECT_EQ(notices()[first_], 1);
}

TEST_F(InputPanel, TheActivationRecordFollowsThePanel) {
  SHACTIVATEINFO sai{};
  sai.cbSize = sizeof sai;
  ASSERT_TRUE(SHHandleWMActivate(first_, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
  ASSERT_TRUE(SipShowIM(SIPF_ON));
  EXPECT_TRUE(SHHandleWMSettingChange(first_, SPI_SETSIPINFO, 0, &sai));
  EXPECT_EQ(sai.fSipUp, 1u);
  ASSERT_TRUE(SipShowIM(SIPF_OFF));
  EXPECT_TRUE(SHHandleWMSettingChange(first_, SPI_SETSIPINFO, 0, &sai));
  EXPECT_EQ(sai.fSipUp, 0u);
}

}  // namespace
