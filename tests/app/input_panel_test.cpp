// The dialog follows the input panel: shown, it takes the visible desktop; hidden, it reaches down to the
// panel's bottom; other setting changes move nothing, and the controls keep their places in the dialog.
#include "app_test_support.h"

#include <ostream>
#include <vector>

// Where the comparison looks for them: beside RECT.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

RECT window_rect(HWND hWnd) {
  RECT rect = {};
  ::GetWindowRect(hWnd, &rect);
  return rect;
}

SIPINFO panel_state() {
  SIPINFO info = {};
  info.cbSize = sizeof(info);
  EXPECT_TRUE(::SipGetInfo(&info));
  return info;
}

class InputPanel : public app_test::MainDialogTest {
 protected:
  void TearDown() override {
    ::SipShowIM(SIPF_OFF);
    MainDialogTest::TearDown();
  }

  // Somewhere no setting change would put it, so that a move shows.
  void move_away() { ::MoveWindow(m_dialog.m_hWnd, 3, 40, 100, 120, FALSE); }

  BOOL setting_change(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return m_dialog.ProcessWindowMessage(m_dialog.m_hWnd, WM_SETTINGCHANGE, wParam, lParam, *result, 0);
  }

  // The panel in that state, the dialog elsewhere, then the notice of a change; the panel's state as the
  // dialog read it. Any lParam will do: it is not read.
  SIPINFO fit_to_panel(DWORD state) {
    EXPECT_TRUE(::SipShowIM(state));
    move_away();
    const SIPINFO info = panel_state();
    EXPECT_EQ(state == SIPF_ON, (info.fdwFlags & SIPF_ON) != 0);
    LRESULT result = -1;
    EXPECT_TRUE(setting_change(SPI_SETSIPINFO, 12345, &result));
    EXPECT_EQ(1, result);
    return info;
  }

  // Each control's rectangle in the dialog's client coordinates.
  std::vector<RECT> control_places() {
    std::vector<RECT> places;
    for (int id : {IDC_PROCESS_LIST, IDC_PROCESS_COUNT, IDC_CPU_USAGE}) {
      RECT rect = window_rect(m_dialog.GetDlgItem(id));
      ::MapWindowPoints(NULL, m_dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
      places.push_back(rect);
    }
    return places;
  }
};

TEST_F(InputPanel, ShownPanelGivesExactlyTheVisibleDesktopAndEndsTheRouting) {
  const SIPINFO info = fit_to_panel(SIPF_ON);
  EXPECT_EQ(info.rcVisibleDesktop, window_rect(m_dialog.m_hWnd));
  // The shell's own handling would have recorded the raised panel.
  EXPECT_EQ(0u, m_dialog.m_sai.fSipUp);
}

TEST_F(InputPanel, HiddenPanelTakesTheBottomFromThePanelsRectangle) {
  const SIPINFO info = fit_to_panel(SIPF_OFF);
  const RECT expected = {info.rcVisibleDesktop.left, info.rcVisibleDesktop.top, info.rcVisibleDesktop.right,
                         info.rcSipRect.bottom};
  EXPECT_EQ(expected, window_rect(m_dialog.m_hWnd));
}

TEST_F(InputPanel, ShowingThePanelMovesTheDialogThroughTheShellsNotice) {
  move_away();
  ASSERT_TRUE(::SipShowIM(SIPF_ON));
  app_test::drain_queue();
  EXPECT_EQ(panel_state().rcVisibleDesktop, window_rect(m_dialog.m_hWnd));
}

TEST_F(InputPanel, OtherSettingChangesMoveNothing) {
  ASSERT_TRUE(::SipShowIM(SIPF_ON));
  move_away();
  const RECT before = window_rect(m_dialog.m_hWnd);
  for (WPARAM wParam : {WPARAM(0), WPARAM(SPI_SETWORKAREA), WPARAM(SPI_GETSIPINFO)}) {
    LRESULT result = -1;
    EXPECT_FALSE(setting_change(wParam, 0, &result)) << wParam;
    EXPECT_EQ(before, window_rect(m_dialog.m_hWnd)) << wParam;
  }
}

TEST_F(InputPanel, ControlsKeepTheirPlacesWhenTheDialogMoves) {
  const std::vector<RECT> before = control_places();
  for (DWORD state : {DWORD(SIPF_ON), DWORD(SIPF_OFF)}) {
    fit_to_panel(state);
    const std::vector<RECT> after = control_places();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << i;
  }
}

}  // namespace
