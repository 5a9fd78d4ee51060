// The modeless dialog-window base: binding on the first message, the dialog procedure's result rules, the
// end of the binding after the window's last message, and control binding by data exchange.
#include <atlbase.h>
#include <atlapp.h>
#include <atlctrls.h>
#include <atlddx.h>
#include <atlwin.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const UINT kAnswer = WM_USER + 20;            // handled with the result 42
const UINT kDestroyInside = WM_USER + 21;     // destroys the window while it is being handled
const UINT kSendDestroyInside = WM_USER + 22; // handles kDestroyInside nested inside itself

// A dialog that records what the base class does to it. Most handlers answer 42, a value that is
// neither TRUE nor FALSE, so a test can tell a handler's result from a plain "handled". The
// remaining ones destroy the window from inside a message, and the public fields keep the handles
// seen at each stage.
class TestDialog : public CDialogImpl<TestDialog>, public CWinDataExchange<TestDialog> {
 public:
  enum { IDD = 100 };

  BEGIN_MSG_MAP(TestDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(kAnswer, OnAnswer)
    MESSAGE_HANDLER(kDestroyInside, OnDestroyInside)
    MESSAGE_HANDLER(kSendDestroyInside, OnSendDestroyInside)
    MESSAGE_HANDLER(WM_VKEYTOITEM, OnAnswer)
    MESSAGE_HANDLER(WM_CHARTOITEM, OnAnswer)
    MESSAGE_HANDLER(WM_QUERYDRAGICON, OnAnswer)
    MESSAGE_HANDLER(WM_COMPAREITEM, OnAnswer)
    MESSAGE_HANDLER(WM_CTLCOLORMSGBOX, OnAnswer)
    MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnAnswer)
    MESSAGE_HANDLER(WM_CTLCOLORBTN, OnAnswer)
    MESSAGE_HANDLER(WM_COPYDATA, OnAnswer)
  END_MSG_MAP()

  BEGIN_DDX_MAP(TestDialog)
    DDX_CONTROL_HANDLE(10, m_first)
    DDX_CONTROL_HANDLE(11, m_second)
    DDX_CONTROL_HANDLE(12, m_missing)
  END_DDX_MAP()

  void OnFinalMessage(HWND hWnd) override { final_messages.push_back({hWnd, m_hWnd}); }

  // Keeps the handle passed to OnFinalMessage beside the object's own m_hWnd at that moment, which
  // shows whether the binding had already ended.
  struct final_message {
    HWND argument;
    HWND handle_then;
  };
  std::vector<final_message> final_messages;
  HWND handle_at_init = NULL;
  LPARAM init_param = 0;
  HWND handle_after_nested_destroy = NULL;
  // Bound by the data exchange map above to the ids 10, 11 and 12; the tests expect no control
  // with id 12.
  CStatic m_first, m_second, m_missing;

 private:
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&) {
    handle_at_init = m_hWnd;
    init_param = lParam;
    return TRUE;
  }
  LRESULT OnAnswer(UINT, WPARAM, LPARAM, BOOL&) { return 42; }
  LRESULT OnDestroyInside(UINT, WPARAM, LPARAM, BOOL&) {
    DestroyWindow();
    return 0;
  }
  LRESULT OnSendDestroyInside(UINT, WPARAM, LPARAM, BOOL&) {
    ::SendMessageW(m_hWnd, kDestroyInside, 0, 0);
    // The window is already gone here, but the outer message is still being handled, so the object
    // should still hold its handle.
    handle_after_nested_destroy = m_hWnd;
    return 0;
  }
};

class DialogImpl : public ::testing::Test {
 protected:
  // Destroys a window left by the test while the dialog object still exists; deleting the object
  // first would trigger the report tested in DialogImplLifetime.
  void TearDown() override {
    if (dialog.IsWindow()) dialog.DestroyWindow();
  }
  TestDialog dialog;
};

TEST_F(DialogImpl, CreationBindsTheObjectBeforeInitDialogAndPassesTheParameter) {
  HWND hWnd = dialog.Create(NULL, 0x5A5A);
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(hWnd, dialog.m_hWnd);
  // The base class has to store the handle before it dispatches WM_INITDIALOG, because handlers
  // use m_hWnd.
  EXPECT_EQ(hWnd, dialog.handle_at_init);
  EXPECT_EQ(0x5A5A, dialog.init_param);
  EXPECT_FALSE(dialog.m_bModal);
}

TEST_F(DialogImpl, ObjectWithAWindowRefusesASecondCreation) {
  HWND first = dialog.Create(NULL);
  ASSERT_NE(first, nullptr);
  ce_testing::debug_capture capture;
  EXPECT_EQ(nullptr, dialog.Create(NULL));
  // The refused creation must leave the existing binding as it was.
  EXPECT_EQ(first, dialog.m_hWnd);
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Assertion failed: m_hWnd == 0"));
#endif
}

// Says how a message's handled result travels: returned directly by the dialog procedure, or
// stored in DWLP_MSGRESULT with TRUE returned.
struct result_rule {
  UINT message;
  bool answered_directly;
};

void PrintTo(const result_rule& rule, std::ostream* os) { *os << "message " << rule.message; }

class DialogProcResults : public DialogImpl, public ::testing::WithParamInterface<result_rule> {};

// The slot is preset to 7 and the procedure called directly. For a message answered directly, 42
// comes back and the 7 stays; for others, TRUE comes back and the slot holds 42. A sender sees 42
// in both cases.
TEST_P(DialogProcResults, HandledResultIsTheAnswerOrTheMessageResult) {
  ASSERT_NE(dialog.Create(NULL), nullptr);
  const result_rule& rule = GetParam();
  ::SetWindowLongPtrW(dialog.m_hWnd, DWLP_MSGRESULT, 7);
  const INT_PTR answer = TestDialog::StartDialogProc(dialog.m_hWnd, rule.message, 0, 0);
  if (rule.answered_directly) {
    EXPECT_EQ(42, answer);
    EXPECT_EQ(7, ::GetWindowLongPtrW(dialog.m_hWnd, DWLP_MSGRESULT));
  } else {
    EXPECT_EQ(TRUE, answer);
    EXPECT_EQ(42, ::GetWindowLongPtrW(dialog.m_hWnd, DWLP_MSGRESULT));
  }
  EXPECT_EQ(42, ::SendMessageW(dialog.m_hWnd, rule.message, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Messages, DialogProcResults,
                         ::testing::Values(result_rule{WM_VKEYTOITEM, true}, result_rule{WM_CHARTOITEM, true},
                                           result_rule{WM_QUERYDRAGICON, true}, result_rule{WM_COMPAREITEM, true},
                                           result_rule{WM_CTLCOLORMSGBOX, true}, result_rule{WM_CTLCOLORBTN, true},
                                           result_rule{WM_CTLCOLORSTATIC, true}, result_rule{kAnswer, false},
                                           result_rule{WM_COPYDATA, false}),
                         [](const ::testing::TestParamInfo<result_rule>& info) {
                           // The message number keeps the generated test names unique, since no
                           // message is listed twice.
                           return "message_" + std::to_string(info.param.message);
                         });

TEST_F(DialogImpl, UnhandledMessageIsLeftToTheDefaultProcessing) {
  ASSERT_NE(dialog.Create(NULL), nullptr);
  // FALSE tells the dialog manager to do its own processing; no map entry matches this message.
  EXPECT_EQ(FALSE, TestDialog::StartDialogProc(dialog.m_hWnd, WM_USER + 99, 0, 0));
}

TEST_F(DialogImpl, DestroyOutsideAnyMessageEndsTheBindingAtOnce) {
  HWND hWnd = dialog.Create(NULL);
  ASSERT_NE(hWnd, nullptr);
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  ASSERT_EQ(1u, dialog.final_messages.size());
  EXPECT_EQ(hWnd, dialog.final_messages[0].argument);
  // The handle is cleared before OnFinalMessage runs, so an override has to use its argument to
  // learn which window ended.
  EXPECT_EQ(nullptr, dialog.final_messages[0].handle_then);
}

// kSendDestroyInside sends kDestroyInside, whose handler destroys the window. The binding must
// survive until the outer handler returns, and OnFinalMessage must then run once, not once per
// nesting level.
TEST_F(DialogImpl, DestroyInsideNestedMessagesEndsTheBindingAfterTheOutermost) {
  HWND hWnd = dialog.Create(NULL);
  ASSERT_NE(hWnd, nullptr);
  ::SendMessageW(hWnd, kSendDestroyInside, 0, 0);
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(hWnd, dialog.handle_after_nested_destroy);
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  ASSERT_EQ(1u, dialog.final_messages.size());
  EXPECT_EQ(hWnd, dialog.final_messages[0].argument);
}

TEST_F(DialogImpl, ModalDialogIsNotDestroyedLikeAModelessOne) {
  ASSERT_NE(dialog.Create(NULL), nullptr);
  // Set by hand, since Create makes a modeless dialog; debug builds report the mismatch and the
  // window is destroyed all the same.
  dialog.m_bModal = true;
  ce_testing::debug_capture capture;
  EXPECT_TRUE(dialog.DestroyWindow());
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("Assertion failed: !m_bModal"));
#endif
}

// Uses no fixture, because the dialog object has to die at the end of the inner block while its
// window lives on.
TEST(DialogImplLifetime, ObjectDeletedBeforeItsWindowIsReportedAndForgotten) {
  ce_testing::debug_capture capture;
  HWND hWnd = NULL;
  {
    TestDialog dialog;
    hWnd = dialog.Create(NULL);
    ASSERT_NE(hWnd, nullptr);
  }
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("ERROR - Object deleted before window was destroyed\n"));
  EXPECT_TRUE(capture.contains("Assertion failed: 0"));
#endif
  // The window's later messages no longer reach the deleted object.
  EXPECT_EQ(FALSE, TestDialog::StartDialogProc(hWnd, kAnswer, 0, 0));
  // The window outlived its object, so it is destroyed here through its raw handle.
  EXPECT_TRUE(::DestroyWindow(hWnd));
}

TEST_F(DialogImpl, DataExchangeBindsUnboundMembersToTheirControls) {
  ASSERT_NE(dialog.Create(NULL), nullptr);
  // Control 10 is deliberately put into the member mapped to id 11; a second binding would replace
  // it and be noticed.
  HWND preset = dialog.GetDlgItem(10);
  dialog.m_second = preset;  // already bound: left alone
  EXPECT_TRUE(dialog.DoDataExchange(FALSE));
  EXPECT_EQ(dialog.GetDlgItem(10), dialog.m_first.m_hWnd);
  EXPECT_EQ(preset, dialog.m_second.m_hWnd);
  EXPECT_EQ(nullptr, dialog.m_missing.m_hWnd);
}

TEST_F(DialogImpl, DataExchangeForOneControlOrSavingBindsNothingElse) {
  ASSERT_NE(dialog.Create(NULL), nullptr);
  // TRUE asks for saving, the direction in which control members are not bound.
  EXPECT_TRUE(dialog.DoDataExchange(TRUE));
  EXPECT_EQ(nullptr, dialog.m_first.m_hWnd);
  // Naming id 11 limits the exchange to that entry, so m_first stays unbound although its control
  // exists.
  EXPECT_TRUE(dialog.DoDataExchange(FALSE, 11));
  EXPECT_EQ(nullptr, dialog.m_first.m_hWnd);
  EXPECT_EQ(dialog.GetDlgItem(11), dialog.m_second.m_hWnd);
}

}  // namespace
