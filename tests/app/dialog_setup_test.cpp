// What the dialog has set up before its first sample: columns, their split, the list's extended style and
// the soft-key bar; and a dialog whose menu-bar resource is broken, which runs without soft keys.
#include "app_test_support.h"
#include "list_reading.h"
#include "resource_image.h"

#include "ColumnSplit.h"

namespace {

using app_test::MainDialogTest;

TEST(ColumnSplitWidths, HalfAndQuarterTruncated) {
  const struct {
    int client;
    int process;
    int user;
  } cases[] = {{301, 150, 75}, {300, 150, 75},          {0, 0, 0},
               {3, 1, 0},      {213, 106, 53}, {2147483647, 1073741823, 536870911}};
  for (const auto& c : cases) {
    const column_split split = split_client_width(c.client);
    EXPECT_EQ(c.process, split.process_width) << c.client;
    EXPECT_EQ(c.user, split.user_width) << c.client;
  }
}

void expect_columns_laid_out(HWND list) {
  EXPECT_EQ(u"Process", app_test::column_title(list, 0));
  EXPECT_EQ(u"User", app_test::column_title(list, 1));
  EXPECT_EQ(u"Kernel", app_test::column_title(list, 2));
  EXPECT_EQ(u"<none>", app_test::column_title(list, 3));
  RECT client = {};
  ::GetClientRect(list, &client);
  const int w = client.right - client.left;
  ASSERT_GT(w, 0);
  EXPECT_EQ(w / 2, app_test::column_width(list, 0));
  EXPECT_EQ(w / 4, app_test::column_width(list, 1));
  EXPECT_EQ(w - w / 2 - w / 4, app_test::column_width(list, 2));
}

TEST_F(MainDialogTest, ColumnsAreSplitBeforeTheFirstSample) {
  HWND list = m_dialog.m_list;
  expect_columns_laid_out(list);
  EXPECT_EQ(0, app_test::row_count(list));
  EXPECT_EQ(u"0", app_test::window_text(m_dialog.m_processCount));
  EXPECT_EQ(u"0%", app_test::window_text(m_dialog.m_cpuUsage));
}

TEST_F(MainDialogTest, ListUsesFullRowSelectionAndDoubleBufferingOnly) {
  EXPECT_EQ(0x00010020, ::SendMessageW(m_dialog.m_list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

TEST_F(MainDialogTest, SoftKeyBarBelongsToTheDialog) {
  ASSERT_FALSE(m_dialog.m_UIElements.empty());
  HWND bar = m_dialog.m_UIElements[0].m_hWnd;
  ASSERT_TRUE(::IsWindow(bar));
  WCHAR name[64] = {};
  ::GetClassNameW(bar, name, 64);
  EXPECT_EQ(std::u16string(MENUBAR_CLASSW), name);
}

// The real dialog template with a menu-bar resource that says two buttons but holds none.
app_test::resource_image broken_menu_bar_image() {
  HMODULE exe = ::GetModuleHandleW(NULL);
  HRSRC found = ::FindResourceW(exe, MAKEINTRESOURCEW(IDD_USAGE_DIALOG), RT_DIALOG);
  EXPECT_NE(nullptr, found);
  const void* dialog = ::LockResource(::LoadResource(exe, found));
  app_test::resource_image image;
  image.add(5, IDD_USAGE_DIALOG, dialog, ::SizeofResource(exe, found));
  image.add_words(10, IDR_DONE_CANCEL_MENUBAR, {IDR_DONE_CANCEL_MENUBAR, 2, 0xFFFE});
  return image;
}

TEST(MainDialogWithoutMenuBar, RunsWithoutSoftKeysAndStillMakesColumnsAndSamples) {
  app_test::use_private_registry();
  app_test::prepare_module();
  app_test::registered_module module(broken_menu_bar_image());
  ASSERT_NE(nullptr, module.get());
  CMessageLoop loop;
  ASSERT_TRUE(_Module.AddMessageLoop(&loop));
  HINSTANCE previous = _AtlBaseModule.SetResourceInstance(module.get());
  COrvantisDialog dialog;
  {
    ce_testing::debug_capture capture;
    ASSERT_NE(nullptr, dialog.Create(NULL));
#ifdef _DEBUG
    EXPECT_TRUE(capture.contains("::SHCreateMenuBar(&mbi) != 0"));
#endif
  }
  _AtlBaseModule.SetResourceInstance(previous);

  // Only the dialog is registered: the null bar was refused.
  ASSERT_EQ(1u, dialog.m_UIElements.size());
  EXPECT_EQ(dialog.m_hWnd, dialog.m_UIElements[0].m_hWnd);
  expect_columns_laid_out(dialog.m_list);
  EXPECT_EQ(3000u, dialog.m_monitor.interval());
  // The monitor's first pass arrives one interval after the start.
  MSG msg;
  const DWORD deadline = ::GetTickCount() + 60000;
  while (!::PeekMessageW(&msg, dialog.m_hWnd, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE) &&
         static_cast<LONG>(deadline - ::GetTickCount()) > 0) {
    ::Sleep(20);
  }
  ASSERT_EQ(UWM_USAGE_UPDATE, msg.message);
  ::DispatchMessageW(&msg);
  EXPECT_LT(0, app_test::row_count(dialog.m_list));

  dialog.m_monitor.stop(INFINITE);
  app_test::free_queued_samples(dialog.m_hWnd);
  dialog.DestroyWindow();
  app_test::drain_queue();
  _Module.RemoveMessageLoop();
}

}  // namespace
