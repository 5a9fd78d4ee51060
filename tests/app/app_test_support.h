// What the application tests share: a registry store of their own, the module set up as WinMain does it,
// and the application key's state.
#pragma once

#include "OrvantisDialog.h"

#include <ce_testing/kernel.h>
#include <process_temp_dir.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace app_test {

// The registry store of this test process, emptied before each test that uses it. A folder of its own in
// the process's temporary directory, which also holds the runtime directory.
inline void use_private_registry() {
  static const std::filesystem::path store = [] {
    const std::filesystem::path path = std::filesystem::path(process_temp_dir("app")) / "registry";
    std::filesystem::create_directories(path);
    return path;
  }();
  ::setenv("CEPLAT_REGISTRY_DIR", store.c_str(), 1);
  for (const auto& entry : std::filesystem::directory_iterator(store)) std::filesystem::remove_all(entry.path());
}

inline bool app_key_exists() {
  HKEY key = NULL;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, COrvantisDialog::GetAppKey(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

// The platform and the module as WinMain prepares them, once for the process.
inline void prepare_module() {
  static const bool prepared = [] {
    AtlInitCommonControls(ICC_DATE_CLASSES);
    ::SHInitExtraControls();
    return SUCCEEDED(_Module.Init(NULL, ::GetModuleHandleW(NULL)));
  }();
  ASSERT_TRUE(prepared);
}

// Removes every message waiting for this thread and returns the code of a quit message among them, or -1.
inline int drain_queue() {
  int quit_code = -1;
  MSG msg;
  while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_code = static_cast<int>(msg.wParam);
    } else {
      ::DispatchMessageW(&msg);
    }
  }
  return quit_code;
}

// Frees the copies of the samples waiting in this thread's queue for the window. Destroying a window
// drops its queued messages, and with them the copies they own.
inline int free_queued_samples(HWND hWnd) {
  int freed = 0;
  MSG msg;
  while (::PeekMessageW(&msg, hWnd, UWM_USAGE_UPDATE, UWM_USAGE_UPDATE, PM_REMOVE)) {
    delete reinterpret_cast<usage_map*>(msg.wParam);
    ++freed;
  }
  return freed;
}

// A main dialog created as AppRun creates it, with this thread's loop registered.
class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_private_registry();
    prepare_module();
    ASSERT_TRUE(_Module.AddMessageLoop(&m_loop));
    ASSERT_NE(nullptr, m_dialog.Create(NULL, reinterpret_cast<LPARAM>(m_commandLine)));
  }
  void TearDown() override {
    // The worker ends first, so that no sample is posted between the freeing and the destruction.
    m_dialog.m_monitor.stop(INFINITE);
    if (m_dialog.IsWindow()) free_queued_samples(m_dialog.m_hWnd);
    if (m_dialog.IsWindow()) m_dialog.DestroyWindow();
    drain_queue();
    _Module.RemoveMessageLoop();
  }

  WCHAR m_commandLine[4] = u"-x";
  CMessageLoop m_loop;
  COrvantisDialog m_dialog;
};

}  // namespace app_test
