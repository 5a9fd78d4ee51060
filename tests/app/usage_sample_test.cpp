// A sample's way from the monitor's callback to the dialog: a heap copy posted with the update message,
// owned and freed by its handler, and freed at once when the post fails.
#include "app_test_support.h"

#include <memory>

namespace {

using app_test::MainDialogTest;

const usage_map kSample = {{u"a.exe", {1, 2}}, {u"B.EXE", {30, 0}}, {u"c.exe", {0, 140}}};

TEST_F(MainDialogTest, SampleIsPostedAsACopyThatTheHandlerOwns) {
  m_dialog.OnUsageSample(kSample, 137);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, m_dialog.m_hWnd, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE));
  const usage_map* copy = reinterpret_cast<const usage_map*>(msg.wParam);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(&kSample, copy);
  ASSERT_EQ(kSample.size(), copy->size());
  for (const auto& entry : kSample) {
    ASSERT_EQ(1u, copy->count(entry.first));
    EXPECT_EQ(entry.second.kernel_percent, copy->at(entry.first).kernel_percent);
    EXPECT_EQ(entry.second.user_percent, copy->at(entry.first).user_percent);
  }
  EXPECT_EQ(137, msg.lParam);
  // Dispatching hands the copy to OnUsageUpdate, which frees it: a leak or a double free shows under ASan.
  EXPECT_EQ(0, ::DispatchMessageW(&msg));
}

TEST_F(MainDialogTest, EmptySampleIsPostedToo) {
  m_dialog.OnUsageSample(usage_map(), 0);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, m_dialog.m_hWnd, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE));
  EXPECT_TRUE(reinterpret_cast<const usage_map*>(msg.wParam)->empty());
  ::DispatchMessageW(&msg);
}

TEST_F(MainDialogTest, CopyOfASampleThatCannotBePostedIsFreedAtOnce) {
  HWND hWnd = m_dialog.m_hWnd;
  m_dialog.DestroyWindow();
  ASSERT_EQ(nullptr, m_dialog.m_hWnd);
  // A stale handle, as a worker would see it if the monitor outlived the window.
  m_dialog.m_hWnd = hWnd;
  {
    ce_testing::debug_capture capture;
    m_dialog.OnUsageSample(kSample, 5);
  }
  m_dialog.m_hWnd = NULL;
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, NULL, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE));
}

TEST_F(MainDialogTest, MonitorSamplesReachTheDialogWhileItRuns) {
  // The monitor's first sample comes one interval after the start; its copy goes through the handler.
  MSG msg;
  const DWORD deadline = ::GetTickCount() + 60000;
  bool got = false;
  while (!got && static_cast<LONG>(deadline - ::GetTickCount()) > 0) {
    if (::PeekMessageW(&msg, m_dialog.m_hWnd, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE)) {
      got = true;
      EXPECT_NE(0u, msg.wParam);
      ::DispatchMessageW(&msg);
    } else {
      ::Sleep(20);
    }
  }
  EXPECT_TRUE(got);
}

}  // namespace
