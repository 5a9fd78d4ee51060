// The main dialog's net routing: what each message does, how it ends, and the object's starting state.
#include "app_test_support.h"

#include <cstring>
#include <memory>
#include <ostream>

namespace {

using app_test::MainDialogTest;

// What the test puts into the message's parameters; a constant table cannot hold pointers to data
// made for each run.
enum payload { none, copy_data_text, copy_data_null, usage_sample };

// One message and its expected outcome. A quit code other than -1 also means that the window must
// be gone.
struct route {
  const char* name;
  UINT message;
  WPARAM wParam;
  payload with;
  BOOL handled;
  LRESULT result;  // checked only when handled
  int quit_code;   // -1: the dialog stays
  bool saved;
};

void PrintTo(const route& c, std::ostream* os) { *os << c.name; }

class Routing : public MainDialogTest, public ::testing::WithParamInterface<route> {};

TEST_P(Routing, MessageEndsAsTheTableSays) {
  const route& r = GetParam();
  HWND hWnd = m_dialog.m_hWnd;
  WCHAR text[] = u"abc";
  // The size is in bytes and includes the terminator: three letters and a zero, two bytes each,
  // make 8.
  COPYDATASTRUCT copy = {0, sizeof(text), text};
  LPARAM lParam = 0;
  // copy_data_null needs no branch: lParam stays 0, which is the missing record under test.
  if (r.with == copy_data_text) lParam = reinterpret_cast<LPARAM>(&copy);
  WPARAM wParam = r.wParam;
  if (r.with == usage_sample) {
    // The map travels as a raw pointer in wParam and is not deleted here, so ownership goes with
    // the message to its handler.
    wParam = reinterpret_cast<WPARAM>(new usage_map{{u"a.exe", {1, 2}}});
    lParam = 137;
  }
  // No handled route expects -1, so a handler that leaves the result untouched fails the check
  // below.
  LRESULT result = -1;
  EXPECT_EQ(r.handled, m_dialog.ProcessWindowMessage(hWnd, r.message, wParam, lParam, result, 0));
  if (r.handled) {
    EXPECT_EQ(r.result, result);
  }
  // Drained before the window is checked, so messages still queued are dispatched first. The quit
  // is taken out as well and cannot leak into the next test.
  EXPECT_EQ(r.quit_code, app_test::drain_queue());
  // Ties the two outcomes together: command_ok expects code 1 and a dead window, command_0 expects
  // -1 and a live one.
  EXPECT_EQ(r.quit_code == -1, ::IsWindow(hWnd) != FALSE);
  EXPECT_EQ(r.saved, app_test::app_key_exists());
}

// The command rows probe both sides of the soft-key range: IDM_DONE - 1 is 0xE78F and IDM_CANCEL +
// 1 is 0xE792, and both must fall through. Rows with a non-zero high word, such as 0x1234 for
// IDOK, show that the id in the low word alone picks the handler.
INSTANTIATE_TEST_SUITE_P(
    Messages, Routing,
    ::testing::Values(
        route{"init_dialog", WM_INITDIALOG, 0, none, FALSE, 0, -1, false},
        route{"destroy", WM_DESTROY, 0, none, FALSE, 0, -1, false},
        route{"usage_update", UWM_USAGE_UPDATE, 0, usage_sample, TRUE, 0, -1, false},
        route{"close", WM_CLOSE, 0, none, TRUE, 0, 2, false},
        route{"paint", WM_PAINT, 0, none, FALSE, 0, -1, false},
        route{"setting_change_input_panel", WM_SETTINGCHANGE, SPI_SETSIPINFO, none, TRUE, 1, -1, false},
        route{"setting_change_other", WM_SETTINGCHANGE, 0, none, FALSE, 0, -1, false},
        route{"setting_change_work_area", WM_SETTINGCHANGE, SPI_SETWORKAREA, none, FALSE, 0, -1, false},
        route{"ctlcolor_static", WM_CTLCOLORSTATIC, 0, none, FALSE, 0, -1, false},
        route{"command_ok", WM_COMMAND, MAKEWPARAM(IDOK, 0), none, TRUE, 0, 1, true},
        route{"command_ok_any_code", WM_COMMAND, MAKEWPARAM(IDOK, 0x1234), none, TRUE, 0, 1, true},
        route{"command_cancel", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), none, TRUE, 0, 2, false},
        route{"command_done", WM_COMMAND, MAKEWPARAM(IDM_DONE, 0), none, TRUE, 0, 1, true},
        route{"command_soft_cancel", WM_COMMAND, MAKEWPARAM(IDM_CANCEL, 1), none, TRUE, 0, 2, false},
        route{"command_0", WM_COMMAND, MAKEWPARAM(0, 0), none, FALSE, 0, -1, false},
        route{"command_3", WM_COMMAND, MAKEWPARAM(3, 0), none, FALSE, 0, -1, false},
        route{"command_below_done", WM_COMMAND, MAKEWPARAM(IDM_DONE - 1, 0), none, FALSE, 0, -1, false},
        route{"command_above_cancel", WM_COMMAND, MAKEWPARAM(IDM_CANCEL + 1, 0), none, FALSE, 0, -1, false},
        route{"activate", WM_ACTIVATE, WA_ACTIVE, none, FALSE, 0, -1, false},
        route{"deactivate", WM_ACTIVATE, WA_INACTIVE, none, FALSE, 0, -1, false},
        route{"hibernate", WM_HIBERNATE, 0, none, TRUE, 1, -1, false},
        route{"copy_data", WM_COPYDATA, 0, copy_data_text, TRUE, 0, -1, false},
        route{"copy_data_without_record", WM_COPYDATA, 0, copy_data_null, TRUE, 0, -1, false},
        route{"other_message", WM_USER + 5, 0, none, FALSE, 0, -1, false}),
    [](const ::testing::TestParamInfo<route>& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, MapIdOtherThanZeroRunsNothing) {
  ce_testing::debug_capture capture;
  LRESULT result = -1;
  // The same IDOK command under map 0 saves and closes the dialog; here the untouched result, the
  // live window and the empty queue show that no handler ran.
  EXPECT_FALSE(m_dialog.ProcessWindowMessage(m_dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0, result, 1));
  EXPECT_FALSE(m_dialog.ProcessWindowMessage(m_dialog.m_hWnd, WM_HIBERNATE, 0, 0, result, 1));
  EXPECT_EQ(-1, result);
  EXPECT_TRUE(m_dialog.IsWindow());
  EXPECT_FALSE(m_dialog.m_bHibernate);
  EXPECT_EQ(-1, app_test::drain_queue());
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Invalid message map ID (1)\n"));
#endif
}

TEST_F(MainDialogTest, HibernationLastsUntilTheNextActivation) {
  // The steps act on one dialog in turn, so each starts from the flag the previous one left. Their
  // order covers a repeated hibernate, which keeps the flag, and a deactivation, which clears it
  // just as an activation does.
  const struct {
    UINT message;
    WPARAM wParam;
    BOOL handled;
    bool hibernating_after;
  } steps[] = {{WM_ACTIVATE, WA_ACTIVE, FALSE, false},   {WM_HIBERNATE, 0, TRUE, true},
               {WM_HIBERNATE, 0, TRUE, true},             {WM_ACTIVATE, WA_INACTIVE, FALSE, false},
               {WM_ACTIVATE, WA_ACTIVE, FALSE, false},    {WM_HIBERNATE, 0, TRUE, true},
               {WM_ACTIVATE, WA_CLICKACTIVE, FALSE, false}};
  for (const auto& step : steps) {
    LRESULT result = -1;
    EXPECT_EQ(step.handled, m_dialog.ProcessWindowMessage(m_dialog.m_hWnd, step.message, step.wParam, 0, result, 0));
    if (step.handled) {
      EXPECT_EQ(1, result);
    }
    EXPECT_EQ(step.hibernating_after, m_dialog.m_bHibernate);
  }
}

TEST_F(MainDialogTest, InitialisationBindsTheControlsAndStartsTheMonitor) {
  EXPECT_EQ(m_dialog.GetDlgItem(IDC_PROCESS_LIST), m_dialog.m_list.m_hWnd);
  EXPECT_EQ(m_dialog.GetDlgItem(IDC_PROCESS_COUNT), m_dialog.m_processCount.m_hWnd);
  EXPECT_EQ(m_dialog.GetDlgItem(IDC_CPU_USAGE), m_dialog.m_cpuUsage.m_hWnd);
  EXPECT_NE(nullptr, m_dialog.m_list.m_hWnd);
  EXPECT_EQ(3000u, m_dialog.m_monitor.interval());
  // The menu bar as a tool bar, then the dialog as a child-window container.
  ASSERT_EQ(2u, m_dialog.m_UIElements.size());
  EXPECT_NE(nullptr, m_dialog.m_UIElements[0].m_hWnd);
  EXPECT_EQ(CUpdateUIBase::UPDUI_TOOLBAR, m_dialog.m_UIElements[0].m_wType);
  EXPECT_EQ(m_dialog.m_hWnd, m_dialog.m_UIElements[1].m_hWnd);
  EXPECT_EQ(CUpdateUIBase::UPDUI_CHILDWINDOW, m_dialog.m_UIElements[1].m_wType);
}

TEST_F(MainDialogTest, FilterConsultsTheDialogWhileItsWindowLivesAndDeclinesAfterwards) {
  // Built while the window lives, so it still carries the old handle after DestroyWindow has set
  // m_hWnd to null.
  MSG forDialog = {m_dialog.m_hWnd, WM_USER + 7, 0, 0, 0, {0, 0}};
  MSG forThread = {NULL, WM_USER + 7, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(m_dialog.PreTranslateMessage(&forDialog));
  EXPECT_FALSE(m_dialog.PreTranslateMessage(&forThread));
  m_dialog.DestroyWindow();
  // The last two checks mean something only with the handle cleared, so the test stops here
  // otherwise.
  ASSERT_EQ(nullptr, m_dialog.m_hWnd);
  EXPECT_FALSE(m_dialog.PreTranslateMessage(&forDialog));
  EXPECT_FALSE(m_dialog.OnIdle());
}

TEST(MainDialogObject, StartsWithoutWindowAndWithItsDocumentedValues) {
  COrvantisDialog dialog;
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  EXPECT_FALSE(dialog.m_bModal);
  EXPECT_EQ(0, dialog.nTitleHeight);
  EXPECT_EQ(0, COrvantisDialog::GetTitleHeight());
  EXPECT_FALSE(dialog.m_bHibernate);
  SHACTIVATEINFO zero;
  // Clears padding too, since memcmp compares each byte; cbSize is then the one field that is not
  // zero.
  std::memset(&zero, 0, sizeof(zero));
  zero.cbSize = sizeof(SHACTIVATEINFO);
  EXPECT_EQ(0, std::memcmp(&zero, &dialog.m_sai, sizeof(zero)));
  EXPECT_EQ(1000u, dialog.m_monitor.interval());
  EXPECT_EQ(nullptr, dialog.m_list.m_hWnd);
  EXPECT_EQ(nullptr, dialog.m_processCount.m_hWnd);
  EXPECT_EQ(nullptr, dialog.m_cpuUsage.m_hWnd);
  // The number of IDD_USAGE_DIALOG in resource.h, written out so that a renumbering shows up here.
  EXPECT_EQ(129, COrvantisDialog::IDD);
  EXPECT_TRUE(dialog.m_UIElements.empty());
  ASSERT_EQ(COrvantisDialog::GetUpdateUIMap(), dialog.m_pUIMap);
  EXPECT_EQ(0xFFFF, dialog.m_pUIMap[0].m_nID);
  // Asserted, not merely expected, because the next lines index through the pointer.
  ASSERT_NE(nullptr, dialog.m_pUIData);
  EXPECT_EQ(0, dialog.m_pUIData[0].m_wState);
  EXPECT_EQ(nullptr, dialog.m_pUIData[0].m_lpData);
}

// Uses no fixture, since MainDialogTest registers a loop in SetUp and this case needs a thread
// without one. The dialog is therefore destroyed and the queue drained by hand at the end.
TEST(MainDialogObject, InitialisationWithoutALoopIsReportedAndTheDialogStillRuns) {
  app_test::prepare_module();
  ASSERT_EQ(nullptr, _Module.GetMessageLoop());
  ce_testing::debug_capture capture;
  COrvantisDialog dialog;
  ASSERT_NE(nullptr, dialog.Create(NULL));
  EXPECT_EQ(3000u, dialog.m_monitor.interval());
  EXPECT_NE(nullptr, dialog.m_list.m_hWnd);
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Assertion failed: pLoop != 0"));
#endif
  dialog.DestroyWindow();
  app_test::drain_queue();
}

TEST(MainDialogObject, UpdateMessageIsRegisteredUnderItsName) {
  // Zero means a failed registration; without this check two failures would compare equal below.
  EXPECT_NE(0u, UWM_USAGE_UPDATE);
  // Registering a name again returns the number it already has, so equality proves the name.
  EXPECT_EQ(::RegisterWindowMessageW(u"UWM_USAGE_UPDATE"), UWM_USAGE_UPDATE);
}

TEST(MainDialogObject, AppKeyIsOneConstantPath) {
  LPCWSTR first = COrvantisDialog::GetAppKey();
  // Compares addresses, so both calls must return the same constant; the text itself is checked on
  // the next line.
  EXPECT_EQ(first, COrvantisDialog::GetAppKey());
  EXPECT_EQ(std::u16string(u"Software\\WTL\\Orvantis"), first);
}

}  // namespace
