// Closing the dialog while the monitor is inside a sampling pass: the close waits for the pass, whose
// sample is posted while the window still exists.
#include "app_test_support.h"

#include <ce_testing/process_table.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

// Records the samples that wait in the queue once the dialog's own WM_DESTROY handling is over, and
// frees their copies (the window's destruction would drop them with their messages).
class ProbedDialog : public COrvantisDialog {
 public:
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg == WM_DESTROY) destroy_started.set_value();
    const BOOL handled = COrvantisDialog::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
    if (uMsg == WM_DESTROY) samples_after_stop = app_test::free_queued_samples(hWnd);
    return handled;
  }

  std::promise<void> destroy_started;
  int samples_after_stop = -1;
};

TEST(MainDialogClosing, WaitsForThePassInProgressAndItsPost) {
  app_test::use_private_registry();
  app_test::prepare_module();
  ce_testing::fake_process_table table({{4242, u"busy.exe", {{4243, 0, 0}}}});
  std::promise<void> in_pass;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> held{false};
  // The first thread walk is the monitor's starting snapshot; the second is its first pass.
  table.set_thread_walk_hook([&] {
    if (table.thread_snapshot_count() >= 2 && !held.exchange(true)) {
      in_pass.set_value();
      released.wait();
    }
  });

  CMessageLoop loop;
  ASSERT_TRUE(_Module.AddMessageLoop(&loop));
  ProbedDialog dialog;
  ASSERT_NE(nullptr, dialog.Create(NULL));
  ASSERT_EQ(std::future_status::ready, in_pass.get_future().wait_for(std::chrono::seconds(60)));

  // The pass goes on only once the close has begun.
  std::future<void> releaser = std::async(std::launch::async, [&] {
    dialog.destroy_started.get_future().wait();
    release.set_value();
  });
  dialog.DestroyWindow();
  releaser.get();

  EXPECT_FALSE(::IsWindow(dialog.m_hWnd));
  EXPECT_EQ(1, dialog.samples_after_stop);
  table.set_thread_walk_hook(nullptr);
  app_test::drain_queue();
  _Module.RemoveMessageLoop();
}

}  // namespace
