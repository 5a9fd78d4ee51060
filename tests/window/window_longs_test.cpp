#include "test_windows.h"

namespace window_tests {
namespace {

using window_longs = window_test;

// A 32-bit long cannot carry a pointer of this platform: the pointer fields refuse the 32-bit calls and
// keep what they hold, so the window goes on working.
TEST_F(window_longs, PointerFieldsRefuseThe32BitCalls) {
  HWND owner = make_top_level();
  HWND hwnd = CreateWindowExW(0, recording_class(), TEXT(""), WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                              reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x123456789A)), nullptr);
  ASSERT_NE(hwnd, nullptr);
  const LONG_PTR proc = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  for (int index : {GWL_WNDPROC, GWL_HINSTANCE, GWL_HWNDPARENT}) {
    SetLastError(0);
    EXPECT_EQ(SetWindowLongW(hwnd, index, 0x1234), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(hwnd, index), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
  }
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), proc);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE), 0x123456789A);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(owner));
  message_log::instance().keep_only({WM_USER + 3});
  SendMessageW(hwnd, WM_USER + 3, 0, 0);  // still reaches its own procedure
  EXPECT_EQ(message_log::instance().take().size(), 1u);
  // The plain fields keep both forms.
  EXPECT_EQ(SetWindowLongW(hwnd, GWL_USERDATA, 5), 0);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_USERDATA), 5);
}

}  // namespace
}  // namespace window_tests
