/*
 * Follows windows from creation to destruction and checks what can be asked of them in between:
 * text, hierarchy, window longs, handles and lookup by title. The message order is read from the
 * shared log, which a test narrows with keep_only just before the step it examines, as that call
 * also drops earlier entries. Hooks stand in where a window has to answer in its own way. The
 * fixture destroys what a test leaves behind, and the lookup by class alone relies on that.
 */
#include "test_windows.h"

#include <ce_internal/hwnd_encoding.h>

namespace window_tests {
namespace {

using lifecycle = window_test;

TEST_F(lifecycle, CreationSendsNcCreateThenCreateWithTheCreationRecord) {
  message_log::instance().keep_only({WM_NCCREATE, WM_CREATE});
  int marker = 0;
  HWND hwnd = CreateWindowExW(0, recording_class(), TEXT("Title"), WS_POPUP, 5, 6, 70, 80, nullptr, nullptr, nullptr,
                              &marker);
  ASSERT_NE(hwnd, nullptr);
  auto log = message_log::instance().take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_CREATE));
  WCHAR title[16];
  EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 5);
  EXPECT_EQ(std::u16string(title), u"Title");
  RECT r;
  ASSERT_TRUE(GetWindowRect(hwnd, &r));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  // Creation takes a width and height while the rectangle holds edges: 5 + 70 = 75 and 6 + 80 =
  // 86.
  EXPECT_EQ(r.right, 75);
  EXPECT_EQ(r.bottom, 86);
}

// Claims only WM_CREATE and refuses it when the int behind lpCreateParams is 42. Each window
// created under this hook must pass a pointer to an int, as it is read without a null check.
LRESULT refuse_creation(HWND, UINT msg, WPARAM, LPARAM lParam, bool* handled) {
  if (msg != WM_CREATE) return 0;
  *handled = true;
  auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
  return *static_cast<int*>(cs->lpCreateParams) == 42 ? -1 : 0;
}

TEST_F(lifecycle, MinusOneFromCreateDestroysTheWindowAndFailsCreation) {
  set_hook(refuse_creation);
  message_log::instance().keep_only({WM_DESTROY, WM_NCDESTROY});
  int refuse = 42;
  EXPECT_EQ(CreateWindowExW(0, recording_class(), TEXT(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, &refuse),
            nullptr);
  // The creation call returned null, so the log is the only source of the handle checked below.
  auto log = message_log::instance().take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(log[0].hwnd));
}

TEST_F(lifecycle, DestroyGoesToParentFirstThenChildrenAndNcDestroyComesLast) {
  HWND parent = make_top_level();
  HWND first = make_child(parent, 1);
  HWND grandchild = make_child(first, 3);
  HWND second = make_child(parent, 2);
  message_log::instance().keep_only({WM_DESTROY, WM_NCDESTROY});
  ASSERT_TRUE(DestroyWindow(parent));
  // WM_DESTROY runs from the top down, and each child's whole branch is finished before its
  // sibling: first, grandchild, then second. WM_NCDESTROY runs from the bottom up, so a window
  // gets it only after all its descendants.
  const std::vector<received> expected = {
      {parent, WM_DESTROY, 0, 0},      {first, WM_DESTROY, 0, 0},         {grandchild, WM_DESTROY, 0, 0},
      {second, WM_DESTROY, 0, 0},      {grandchild, WM_NCDESTROY, 0, 0},  {first, WM_NCDESTROY, 0, 0},
      {second, WM_NCDESTROY, 0, 0},    {parent, WM_NCDESTROY, 0, 0},
  };
  EXPECT_EQ(message_log::instance().take(), expected);
  for (HWND h : {parent, first, grandchild, second}) EXPECT_FALSE(IsWindow(h));
}

// Never sets handled, so the message still goes on to DefWindowProcW.
LRESULT check_alive_in_destroy(HWND hwnd, UINT msg, WPARAM, LPARAM, bool*) {
  if (msg == WM_DESTROY) {
    EXPECT_TRUE(IsWindow(hwnd));  // still a window while it hears of its end
  }
  return 0;
}

TEST_F(lifecycle, DestroyHandlesWmDestroyInsideTheCallAndDropsQueuedMessages) {
  set_hook(check_alive_in_destroy);
  HWND hwnd = make_top_level();
  ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 1, 0, 0));
  // WM_USER + 1 is kept too, so the count below would rise to 2 if destruction delivered the
  // queued message instead of dropping it.
  message_log::instance().keep_only({WM_DESTROY, WM_USER + 1});
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(message_log::instance().take().size(), 1u);  // WM_DESTROY, before DestroyWindow returned
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  SetLastError(0);
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(lifecycle, HandlesAreEvenAndNameThisProcess) {
  HWND a = make_top_level();
  HWND b = make_child(a, 7);
  for (HWND h : {a, b}) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h) & 1, 0u);
    // The process id can be read from the handle value itself.
    EXPECT_EQ(ce::internal::hwnd_pid(h), GetCurrentProcessId());
  }
  EXPECT_NE(a, b);
  // Handles are even, so the low bit is free to carry a mark; stripping it gives the original
  // handle back.
  HWND odd = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(a) | 1);
  EXPECT_FALSE(IsWindow(odd));  // only SetForegroundWindow reads the low-bit form
  EXPECT_EQ(ce::internal::strip_low_bit(odd), a);
}

TEST_F(lifecycle, HierarchyQueries) {
  HWND parent = make_top_level();
  HWND first = make_child(parent, 101);
  HWND second = make_child(parent, 102);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_EQ(GetParent(parent), nullptr);
  // Siblings are listed in creation order, so GW_CHILD gives the one created first.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(parent, 102), second);
  EXPECT_EQ(GetDlgItem(parent, 103), nullptr);
  EXPECT_EQ(GetDlgCtrlID(first), 101);
  EXPECT_TRUE(IsChild(parent, second));
  EXPECT_FALSE(IsChild(first, second));
  // Destroying a child takes it out of the sibling chain, and the next one moves to the front.
  DestroyWindow(first);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
}

TEST_F(lifecycle, WindowLongsOfTheWindowItself) {
  HWND parent = make_top_level();
  HWND child = make_child(parent, 5);
  // A child has no menu; make_child passes the id in the menu argument of CreateWindowExW.
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_ID), 5);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)) & WS_CHILD, static_cast<DWORD>(WS_CHILD));
  EXPECT_EQ(SetWindowLongPtrW(child, GWLP_USERDATA, 77), 0);
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), 77);
  auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(child, GWLP_WNDPROC));
  ASSERT_NE(proc, nullptr);
  message_log::instance().keep_only({WM_USER + 9});
  // Calls the recording procedure directly, without a send. It logs the message, and
  // DefWindowProcW answers 0 for an id it does not know.
  EXPECT_EQ(CallWindowProcW(proc, child, WM_USER + 9, 1, 2), 0);
  EXPECT_EQ(message_log::instance().take().size(), 1u);
}

TEST_F(lifecycle, TextThroughSetAndGetWindowText) {
  HWND hwnd = make_top_level(TEXT("first"));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 5);
  ASSERT_TRUE(SetWindowTextW(hwnd, TEXT("a longer title")));
  // Five units hold four characters and the terminator, so "a longer title" is cut to "a lo" while
  // the window keeps all 14 characters.
  WCHAR small[5];
  EXPECT_EQ(GetWindowTextW(hwnd, small, 5), 4);  // cut to fit, terminated
  EXPECT_EQ(std::u16string(small), u"a lo");
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 14);
  // Null is accepted and sets an empty text.
  EXPECT_TRUE(SetWindowTextW(hwnd, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
}

TEST_F(lifecycle, FindWindowByTitleAndClass) {
  HWND hwnd = make_top_level(TEXT("Findable title"));
  EXPECT_EQ(FindWindowW(nullptr, TEXT("Findable title")), hwnd);
  // The class name matches without regard to case. Class and title must both fit, so the right
  // title under another class finds nothing.
  EXPECT_EQ(FindWindowW(TEXT("recordingwindow"), TEXT("Findable title")), hwnd);
  EXPECT_EQ(FindWindowW(TEXT("Static"), TEXT("Findable title")), nullptr);
  // A null title matches any window of the class, so this holds only while no other recording
  // window is open.
  EXPECT_EQ(FindWindowW(TEXT("RecordingWindow"), nullptr), hwnd);
  DestroyWindow(hwnd);
  EXPECT_EQ(FindWindowW(TEXT("RecordingWindow"), TEXT("Findable title")), nullptr);
}

}  // namespace
}  // namespace window_tests
