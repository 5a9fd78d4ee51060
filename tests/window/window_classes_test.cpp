/*
 * Checks registration, lookup and removal of window classes, and the extra bytes a class gives its
 * windows. These tests do without the shared fixture, so each one destroys the windows it creates.
 * Classes belong to the whole process, which is why every test registers a name of its own.
 */
#include <gtest/gtest.h>
#include <windows.h>

namespace {

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Fields not set here stay zero. The structure only points at the name, so the name must outlive
// its use; the callers pass literals.
WNDCLASSW make_class(LPCWSTR name, int extra = 0) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = plain_procedure;
  wc.cbWndExtra = extra;
  wc.lpszClassName = name;
  return wc;
}

TEST(WindowClasses, RegisteredOnceAndFoundWithoutRegardToCase) {
  const WNDCLASSW wc = make_class(TEXT("ClassesTestOnce"));
  const ATOM atom = RegisterClassW(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_GE(atom, 0xC000);

  // Cleared first, so that the code read below must come from the second registration.
  SetLastError(0);
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  // Two spellings and the atom itself must all find the class.
  for (LPCWSTR name : {TEXT("classestestonce"), TEXT("CLASSESTESTONCE"), static_cast<LPCWSTR>(MAKEINTATOM(atom))}) {
    HWND hwnd = CreateWindowExW(0, name, TEXT("t"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    WCHAR buffer[64];
    // The count of 15 leaves out the terminator, and the name comes back as registered, whichever
    // form was used for creation.
    EXPECT_EQ(GetClassNameW(hwnd, buffer, 64), 15);
    EXPECT_EQ(std::u16string(buffer), u"ClassesTestOnce");
    EXPECT_TRUE(DestroyWindow(hwnd));
  }
  EXPECT_TRUE(UnregisterClassW(TEXT("ClassesTestOnce"), nullptr));
}

TEST(WindowClasses, UnknownClassRefusesCreation) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, TEXT("NoSuchClass"), TEXT(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(WindowClasses, ClassWithLiveWindowsStaysRegistered) {
  const WNDCLASSW wc = make_class(TEXT("ClassesTestBusy"));
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND hwnd = CreateWindowExW(0, TEXT("ClassesTestBusy"), TEXT(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The same call gives three results: refused while a window lives, accepted once it is
  // destroyed, and refused again because the class is gone.
  EXPECT_FALSE(UnregisterClassW(TEXT("ClassesTestBusy"), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassW(TEXT("ClassesTestBusy"), nullptr));
  EXPECT_FALSE(UnregisterClassW(TEXT("ClassesTestBusy"), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST(WindowClasses, ExtraBytesReadAndWritten) {
  // Room for two values. Offsets are in bytes, so with an 8-byte LONG_PTR the slots start at 0 and
  // 8, and 16 is the first offset refused.
  const WNDCLASSW wc = make_class(TEXT("ClassesTestExtra"), 2 * sizeof(LONG_PTR));
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND hwnd = CreateWindowExW(0, TEXT("ClassesTestExtra"), TEXT(""), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, sizeof(LONG_PTR)), 0);
  // Returns the value it replaces, which is 0 because extra bytes start out zeroed.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, sizeof(LONG_PTR), 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, sizeof(LONG_PTR)), 1234);
  // Zero is also a valid stored value, so only the last error tells a refusal apart.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 2 * sizeof(LONG_PTR)), 0);  // one past the end
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  DestroyWindow(hwnd);
}

}  // namespace
