/*
 * Checks how dialogs are built from templates and how they answer messages and keys. Most tests
 * build a template, create the dialog through the fixture and then read what the dialog procedure
 * noted in the probe. The answers the probe is to give must be set before creation, because
 * WM_INITDIALOG is sent while the dialog is being created. Key handling is tested by giving
 * hand-made messages to IsDialogMessageW, without going through the queue.
 */
#include "dialog_template_builder.h"
#include "test_windows.h"

#include <ce_internal/window_manager.h>
#include <ce_testing/resources.h>

#include <atomic>

namespace window_tests {
namespace {

using dialogs = window_test;

// Class ordinals, which a template can hold instead of a class name. The first test expects the
// windows made from them to report the names "Button" and "Static".
constexpr WORD button_class = 0x0080;
constexpr WORD static_class = 0x0082;

// What the test's dialog procedure saw, and how it answers.
struct dialog_probe {
  // In order of arrival, so the front is the first message the procedure ever got.
  std::vector<UINT> messages;
  // Starts as true, so that a test expecting false also fails if WM_INITDIALOG never comes.
  bool visible_during_init = true;
  HWND init_focus_control = nullptr;
  LPARAM init_param = 0;
  // What the procedure returns for WM_INITDIALOG. TRUE asks the dialog manager to set the default
  // focus.
  INT_PTR init_answer = FALSE;
  // The whole wParam of each WM_COMMAND: the control id in the low word, the notification code in
  // the high word.
  std::vector<WPARAM> commands;
};
// A dialog procedure is a plain function, so it reaches the running test's record through this
// global. It is null outside dialog_fixture, and probing_dialog_procedure uses it unchecked, so
// that procedure needs this fixture.
dialog_probe* probe = nullptr;

INT_PTR CALLBACK probing_dialog_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  probe->messages.push_back(msg);
  if (msg == WM_INITDIALOG) {
    probe->visible_during_init = IsWindowVisible(hwnd) != FALSE;
    probe->init_focus_control = reinterpret_cast<HWND>(wParam);
    probe->init_param = lParam;
    return probe->init_answer;
  }
  if (msg == WM_COMMAND) {
    probe->commands.push_back(wParam);
    return TRUE;
  }
  return FALSE;
}

class dialog_fixture : public dialogs {
 protected:
  void SetUp() override {
    dialogs::SetUp();
    // Has to be set before the first dialog is created, as even the creation messages go to the
    // procedure.
    probe = &seen;
    // three_controls names the class RecordingWindow, and a control of an unregistered class makes
    // the whole dialog fail.
    recording_class();
  }
  void TearDown() override {
    // The base class goes first: a dialog procedure that is still called during its teardown needs
    // probe to be set.
    dialogs::TearDown();
    probe = nullptr;
  }
  HWND create(dialog_template_builder& b, LPARAM param = 0) {
    return CreateDialogIndirectParamW(nullptr, b.get(), nullptr, probing_dialog_procedure, param);
  }
  dialog_probe seen;
};

// Many tests rely on this layout: the label comes first but is no tab stop, the button 10 is the
// first tab stop, and the window 1000 is the second and has a border. There is no default push
// button.
dialog_template_builder three_controls(DWORD extra_style = 0) {
  dialog_template_builder b(WS_POPUP | WS_CAPTION | extra_style, 0, 0, 156, 166, u"Probe");
  b.font(8, u"MS Shell Dlg");
  b.control({static_class, u"", u"Label", 0xFFFF, WS_CHILD | WS_VISIBLE | SS_RIGHT, 7, 150, 41, 8});
  b.control({button_class, u"", u"Go", 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 140, 40, 14});
  b.control({0, u"RecordingWindow", u"", 1000, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 7, 7, 142, 139});
  return b;
}

TEST_F(dialog_fixture, ControlsAreCreatedInTemplateOrderAtTheirPixelPlaces) {
  auto b = three_controls();
  HWND dialog = create(b);
  ASSERT_NE(dialog, nullptr);
  const LONG units = GetDialogBaseUnits();
  ASSERT_GT(LOWORD(units), 0);

  HWND controls[3];
  // GW_CHILD gives the first child and GW_HWNDNEXT the ones after it, so this walk shows the order
  // of creation.
  controls[0] = GetWindow(dialog, GW_CHILD);
  controls[1] = GetWindow(controls[0], GW_HWNDNEXT);
  controls[2] = GetWindow(controls[1], GW_HWNDNEXT);
  EXPECT_EQ(GetWindow(controls[2], GW_HWNDNEXT), nullptr);
  // The rectangles hold edges, while the template holds a place and a size: the label at 7, 150
  // with size 41 x 8 ends at 48, 158.
  const struct {
    const char16_t* cls;
    int id;
    RECT dlu;
  } expected[] = {{u"Static", 0xFFFF, {7, 150, 48, 158}}, {u"Button", 10, {60, 140, 100, 154}},
                  {u"RecordingWindow", 1000, {7, 7, 149, 146}}};
  for (int i = 0; i < 3; ++i) {
    WCHAR cls[32];
    GetClassNameW(controls[i], cls, 32);
    EXPECT_EQ(std::u16string(cls), expected[i].cls);
    EXPECT_EQ(GetDlgCtrlID(controls[i]), expected[i].id);
    RECT px = expected[i].dlu;
    // Converts in place from dialog units to pixels, with the units of this dialog's font.
    ASSERT_TRUE(MapDialogRect(dialog, &px));
    RECT r;
    GetWindowRect(controls[i], &r);
    // Window rectangles are in screen coordinates, but a template places its controls relative to
    // the dialog's client area.
    POINT corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(corner.x, px.left);
    EXPECT_EQ(corner.y, px.top);
    EXPECT_EQ(r.right - r.left, px.right - px.left);
    EXPECT_EQ(r.bottom - r.top, px.bottom - px.top);
  }
  // Every control was given the dialog's font.
  const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  EXPECT_EQ(SendMessageW(controls[0], WM_GETFONT, 0, 0), font);
  // The mask drops all style bits but the static control's type, which has to come through from
  // the template.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(controls[0], GWL_STYLE)) & SS_TYPEMASK, static_cast<DWORD>(SS_RIGHT));
  // The list's client area is its size less its border.
  RECT client;
  GetClientRect(controls[2], &client);
  RECT list = expected[2].dlu;
  MapDialogRect(dialog, &list);
  // The border takes one pixel on the left and one on the right.
  EXPECT_EQ(client.right, list.right - list.left - 2);
}

TEST_F(dialog_fixture, DialogUnitsFollowTheMeasuredFontAndTheScreenDpi) {
  auto b = three_controls();
  HWND dialog = create(b);
  ASSERT_NE(dialog, nullptr);
  // The size in the template is that of the client area, so the caption comes on top of it and
  // does not count here.
  RECT size{0, 0, 156, 166};
  ASSERT_TRUE(MapDialogRect(dialog, &size));
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  // The 8-point dialog font at 96 dpi: letters some 6 pixels wide on average, lines some 13 pixels high,
  // so that a dialog made for the device's 240-pixel-wide screen fits on it.
  RECT unit{0, 0, 4, 8};
  // A dialog unit is a quarter of the average letter width and an eighth of the line height, so 4
  // x 8 units give the two font measures directly.
  MapDialogRect(dialog, &unit);
  EXPECT_GE(unit.right, 5);
  EXPECT_LE(unit.right, 6);
  EXPECT_GE(unit.bottom, 12);
  EXPECT_LE(unit.bottom, 14);
  EXPECT_LE(client.right, GetSystemMetrics(SM_CXSCREEN));

  // Set only while the second dialog is created. MapDialogRect runs after it is unset, so the
  // dialog must have kept the units it was made with.
  setenv("CEPLAT_DPI", "192", 1);
  auto big = three_controls();
  HWND hi_dpi = create(big);
  unsetenv("CEPLAT_DPI");
  RECT doubled{0, 0, 4, 8};
  MapDialogRect(hi_dpi, &doubled);
  // A font at twice the dpi is measured anew, so its sizes may miss the exact double by rounding.
  EXPECT_NEAR(doubled.right, 2 * unit.right, 1);
  EXPECT_NEAR(doubled.bottom, 2 * unit.bottom, 2);
}

TEST_F(dialog_fixture, FromADialogResourceOfAModule) {
  auto b = three_controls();
  // Must come before b.size(), which counts the storage that get() fills.
  LPCDLGTEMPLATEW tmpl = b.get();
  const std::vector<BYTE> image = resource_image(129, tmpl, b.size());
  HINSTANCE module = ce_testing::register_resource_image(image.data(), image.size());
  ASSERT_NE(module, nullptr);
  HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(129), nullptr, probing_dialog_procedure, 9);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(seen.init_param, 9);
  EXPECT_NE(GetDlgItem(dialog, 1000), nullptr);
  WCHAR caption[16];
  GetWindowTextW(dialog, caption, 16);
  EXPECT_EQ(std::u16string(caption), u"Probe");
  // The image holds only the dialog 129, so this lookup has to fail.
  EXPECT_EQ(CreateDialogParamW(module, MAKEINTRESOURCEW(130), nullptr, probing_dialog_procedure, 0), nullptr);
  EXPECT_NE(GetLastError(), 0u);
  DestroyWindow(dialog);
  ce_testing::unregister_resource_image(module);
}

TEST_F(dialog_fixture, DsCenterCentresOnTheVisibleDesktopAndKeepsTheCornerOnIt) {
  const RECT desk = ce::internal::current_screen().visible_desktop;
  for (short cx : {60, 156}) {
    for (short cy : {40, 200}) {
      // With DS_CENTER the place 3, 4 from the template must have no effect.
      dialog_template_builder b(WS_POPUP | DS_CENTER, 3, 4, cx, cy, u"Centred");
      HWND dialog = create(b);
      ASSERT_NE(dialog, nullptr);
      RECT r;
      GetWindowRect(dialog, &r);
      const LONG width = r.right - r.left;
      const LONG height = r.bottom - r.top;
      // A dialog that fits is centred, to within a pixel because halves are rounded. One that is
      // too wide would start left of the desktop if centred, so its left edge is kept on it. The
      // height follows the same rule, independently of the width.
      if (width <= desk.right - desk.left)
        EXPECT_NEAR(r.left + width / 2.0, (desk.left + desk.right) / 2.0, 1.0) << cx;
      else
        EXPECT_EQ(r.left, desk.left) << cx;
      if (height <= desk.bottom - desk.top)
        EXPECT_NEAR(r.top + height / 2.0, (desk.top + desk.bottom) / 2.0, 1.0) << cy;
      else
        EXPECT_EQ(r.top, desk.top) << cy;
      DestroyWindow(dialog);
    }
  }
}

TEST_F(dialog_fixture, InitDialogRunsBeforeCreationReturnsWithTheParameterAndTheFirstTabStop) {
  // Set before create(), during which the answer is already used.
  seen.init_answer = TRUE;
  auto b = three_controls();
  HWND dialog = create(b, 0x5150);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(seen.init_param, 0x5150);
  EXPECT_FALSE(seen.visible_during_init);
  // The label comes earlier in the template, but it has no WS_TABSTOP and is passed over.
  HWND first_tab_stop = GetDlgItem(dialog, 10);
  EXPECT_EQ(seen.init_focus_control, first_tab_stop);
  // The dialog procedure hears of the dialog from its first message on.
  ASSERT_FALSE(seen.messages.empty());
  EXPECT_EQ(seen.messages.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC)), probing_dialog_procedure);
  // TRUE asked for the default focus, which the first tab stop gets once the dialog is active.
  EXPECT_FALSE(IsWindowVisible(dialog));
  // The dialog was created hidden, so the focus chosen during initialisation has to be kept until
  // now.
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetFocus(), first_tab_stop);
}

TEST_F(dialog_fixture, TemplateWithWsVisibleIsShownAndActive) {
  auto b = three_controls(WS_VISIBLE);
  HWND dialog = create(b);
  // Even with WS_VISIBLE in the template, the dialog is shown only after WM_INITDIALOG, so the
  // procedure can fill it in unseen.
  EXPECT_FALSE(seen.visible_during_init);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(dialog_fixture, AControlOfAnUnknownClassFailsTheWholeDialog) {
  dialog_template_builder b(WS_POPUP, 0, 0, 50, 50, u"Broken dialog");
  b.control({0, u"NoSuchControlClass", u"", 1, WS_CHILD, 0, 0, 10, 10});
  EXPECT_EQ(create(b), nullptr);
  // A null result alone would not show that the half-made dialog window is gone.
  EXPECT_EQ(ce::internal::find_local_top_level_window(TEXT("Broken dialog")), nullptr);
  // The dialog window did exist and was destroyed again, without ever being initialised.
  EXPECT_NE(std::find(seen.messages.begin(), seen.messages.end(), static_cast<UINT>(WM_DESTROY)), seen.messages.end());
  EXPECT_EQ(std::find(seen.messages.begin(), seen.messages.end(), static_cast<UINT>(WM_INITDIALOG)),
            seen.messages.end());
}

// Answers TRUE with DWLP_MSGRESULT 55 and the return value 77 for every message after creation.
std::atomic<bool> answer_everything{false};
INT_PTR CALLBACK answering_dialog_procedure(HWND hwnd, UINT, WPARAM, LPARAM) {
  // Stays FALSE during creation, so that the creation messages get their default handling.
  if (!answer_everything) return FALSE;
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 55);
  return 77;
}

// Uses the plain fixture, where probe is null, and so its own dialog procedure.
TEST_F(dialogs, DialogProcedureResultRules) {
  dialog_template_builder b(WS_POPUP, 0, 0, 50, 50, u"Rules");
  HWND dialog = CreateDialogIndirectParamW(nullptr, b.get(), nullptr, answering_dialog_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  answer_everything = true;
  // For a few messages the procedure's return value is itself the result, here 77. For the others
  // a nonzero return only means "handled", and the result is taken from DWLP_MSGRESULT, here 55.
  // The rows one below WM_CTLCOLORMSGBOX and one above WM_CTLCOLORSTATIC pin down both ends of the
  // colour message range.
  const struct {
    UINT msg;
    LRESULT expected;
  } rows[] = {
      {WM_INITDIALOG, 77},        {WM_CTLCOLORMSGBOX, 77}, {WM_CTLCOLORSTATIC, 77}, {WM_CTLCOLORDLG, 77},
      {WM_COMPAREITEM, 77},       {WM_VKEYTOITEM, 77},     {WM_CHARTOITEM, 77},     {WM_QUERYDRAGICON, 77},
      {WM_COMMAND, 55},           {WM_USER, 55},           {WM_COPYDATA, 55},       {WM_CTLCOLORSTATIC + 1, 55},
      {WM_CTLCOLORMSGBOX - 1, 55}, {WM_SETTINGCHANGE, 55},
  };
  for (const auto& row : rows) EXPECT_EQ(SendMessageW(dialog, row.msg, 0, 0), row.expected) << std::hex << row.msg;
  // Back to default handling before the dialog is torn down.
  answer_everything = false;
}

TEST_F(dialog_fixture, UnansweredMessagesGetTheDefaultDialogProcessing) {
  auto b = three_controls();
  HWND dialog = create(b);
  // The probing procedure returns FALSE for this message, so the brush comes from the default
  // processing.
  EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_STATIC)));
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));  // a dialog is not destroyed by WM_CLOSE: it is told IDCANCEL
  // The command may come through the queue, so it is dispatched before the count is checked.
  pump();
  ASSERT_EQ(seen.commands.size(), 1u);
  EXPECT_EQ(LOWORD(seen.commands[0]), IDCANCEL);
}

// A key press as the message loop would have fetched it; the 1 in lParam is the repeat count.
MSG key(HWND hwnd, WPARAM vk) { return MSG{hwnd, WM_KEYDOWN, vk, 1, 0, {0, 0}}; }

TEST_F(dialog_fixture, IsDialogMessageTurnsEscapeAndEnterIntoCommands) {
  auto b = three_controls(WS_VISIBLE);
  HWND dialog = create(b);
  HWND label = GetWindow(dialog, GW_CHILD);
  struct row {
    HWND target;
    WPARAM vk;
    WORD command;
  };
  // Escape has to work whether the key was meant for the dialog or for one of its controls. The
  // template has no default push button, so Enter falls back to IDOK.
  const row rows[] = {{dialog, VK_ESCAPE, IDCANCEL}, {label, VK_ESCAPE, IDCANCEL}, {dialog, VK_RETURN, IDOK}};
  for (const auto& r : rows) {
    seen.commands.clear();
    // Without this, the focus could be on the button 10, and Enter would press that instead.
    SetFocus(nullptr);
    MSG m = key(r.target, r.vk);
    EXPECT_TRUE(IsDialogMessageW(dialog, &m));
    ASSERT_EQ(seen.commands.size(), 1u) << r.vk;
    EXPECT_EQ(LOWORD(seen.commands[0]), r.command);
  }
  // With the focus on a push button, Enter presses that button.
  seen.commands.clear();
  SetFocus(GetDlgItem(dialog, 10));
  MSG enter = key(GetDlgItem(dialog, 10), VK_RETURN);
  EXPECT_TRUE(IsDialogMessageW(dialog, &enter));
  ASSERT_EQ(seen.commands.size(), 1u);
  EXPECT_EQ(LOWORD(seen.commands[0]), 10);
}

TEST_F(dialog_fixture, IsDialogMessageLeavesOtherWindowsAloneAndTabMovesTheFocus) {
  auto b = three_controls(WS_VISIBLE);
  HWND dialog = create(b);
  HWND other = make_top_level();
  // The target is neither the dialog nor a child of it, so the message must be left for the caller
  // to dispatch.
  MSG foreign = key(other, VK_ESCAPE);
  EXPECT_FALSE(IsDialogMessageW(dialog, &foreign));
  EXPECT_TRUE(seen.commands.empty());

  SetFocus(GetDlgItem(dialog, 10));
  MSG tab = key(GetDlgItem(dialog, 10), VK_TAB);
  EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1000));
  // The message still names the button 10, though the focus is now on 1000. The step has to start
  // from the focus: from the message's target it would end on 1000 again.
  EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));  // round again, past the static without WS_TABSTOP

  // Any other message for the dialog is dispatched by it.
  message_log::instance().keep_only({WM_USER + 7});
  // The control 1000 is a recording window, so its delivery shows in the log. TRUE tells the
  // caller not to dispatch the message again, and the single entry shows that it was delivered
  // once.
  MSG plain{GetDlgItem(dialog, 1000), WM_USER + 7, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &plain));
  EXPECT_EQ(message_log::instance().take().size(), 1u);
}

TEST_F(dialog_fixture, DefaultPushButtonAnswersEnter) {
  dialog_template_builder b(WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, u"Default");
  b.control({button_class, u"", u"Apply", 21, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14});
  HWND dialog = create(b);
  // The low word is the id of the default button, the high word the mark that there is one.
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(21, DC_HASDEFID));
  // With no button focused, Enter goes to the default button 21, where a dialog without one would
  // get IDOK.
  SetFocus(nullptr);
  MSG enter = key(dialog, VK_RETURN);
  EXPECT_TRUE(IsDialogMessageW(dialog, &enter));
  ASSERT_EQ(seen.commands.size(), 1u);
  EXPECT_EQ(LOWORD(seen.commands[0]), 21);
}

TEST_F(dialog_fixture, ButtonClickTellsTheDialog) {
  auto b = three_controls();
  HWND dialog = create(b);
  SendMessageW(GetDlgItem(dialog, 10), BM_CLICK, 0, 0);
  // No pump comes first: the click has to reach the dialog before BM_CLICK returns.
  ASSERT_EQ(seen.commands.size(), 1u);
  EXPECT_EQ(seen.commands[0], MAKEWPARAM(10, BN_CLICKED));
}

}  // namespace
}  // namespace window_tests
