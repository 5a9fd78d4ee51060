// The registry key wrapper and the application-info key, over a registry store of the test's own.
#include <atlbase.h>
#include <atlwince.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>
#include <process_temp_dir.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const WCHAR kKeyPath[] = u"Software\\KitTest\\Key";

class RegKey : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the process's temporary directory also holds the runtime directory.
    m_store = std::filesystem::path(process_temp_dir("kit")) / "registry";
    std::filesystem::create_directories(m_store);
    ::setenv("CEPLAT_REGISTRY_DIR", m_store.c_str(), 1);
  }
  // The store's folder stays for the process: the registry may keep its path.
  void TearDown() override {
    for (const auto& entry : std::filesystem::directory_iterator(m_store)) std::filesystem::remove_all(entry.path());
  }
  static bool key_exists(LPCWSTR path) {
    HKEY key = NULL;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }
  std::filesystem::path m_store;
};

TEST_F(RegKey, CreateMakesAMissingKeyAndOpensAnExistingOne) {
  const DWORD expected[] = {REG_CREATED_NEW_KEY, REG_OPENED_EXISTING_KEY};
  for (DWORD disposition_expected : expected) {
    // The wrapper lives for one round, so the second round creates over a closed key. The key
    // itself remains in the store, which turns the disposition from created to opened.
    CRegKey key;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS,
              key.Create(HKEY_CURRENT_USER, kKeyPath, NULL, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, NULL,
                         &disposition));
    EXPECT_NE(nullptr, key.m_hKey);
    EXPECT_EQ(disposition_expected, disposition);
  }
}

TEST_F(RegKey, CreateReplacesTheHeldKeyAndCloseForgetsIt) {
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, u"Software\\KitTest\\One"));
  // A copy of the raw handle is kept because the wrapper forgets it on the next Create. A failing
  // close on the copy is then the evidence that the wrapper has already closed it.
  HKEY first = key.m_hKey;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, u"Software\\KitTest\\Two"));
  EXPECT_NE(ERROR_SUCCESS, ::RegCloseKey(first));  // closed by the second Create
  EXPECT_EQ(ERROR_SUCCESS, key.Close());
  EXPECT_EQ(nullptr, key.m_hKey);
  // Closing an empty wrapper is a success, so Close may be repeated.
  EXPECT_EQ(ERROR_SUCCESS, key.Close());
}

TEST_F(RegKey, FailedCreateOrOpenKeepsTheWrapperEmpty) {
  CRegKey key;
  EXPECT_NE(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, u"Software\\KitTest\\Missing"));
  EXPECT_EQ(nullptr, key.m_hKey);
  EXPECT_FALSE(key_exists(u"Software\\KitTest\\Missing"));
  // 0x1234 is no open key, so the creation fails at its parent and the wrapper must not pick up a
  // handle.
  EXPECT_NE(ERROR_SUCCESS, key.Create(reinterpret_cast<HKEY>(0x1234), kKeyPath));
  EXPECT_EQ(nullptr, key.m_hKey);
}

TEST_F(RegKey, DestructorClosesTheKey) {
  HKEY held = NULL;
  {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKeyPath));
    held = key.m_hKey;
  }
  EXPECT_NE(ERROR_SUCCESS, ::RegCloseKey(held));
}

// Supplies the path that CAppInfoT opens its key under.
struct KitTestApplication {
  static LPCWSTR GetAppKey() { return u"Software\\KitTest\\Application"; }
};

TEST_F(RegKey, AppInfoHoldsTheApplicationKeyForItsLife) {
  HKEY held = NULL;
  {
    CAppInfoT<KitTestApplication> info;
    held = info.m_Key.m_hKey;
    EXPECT_NE(nullptr, held);
  }
  // Only the handle ends with the object; the key stays in the store.
  EXPECT_TRUE(key_exists(KitTestApplication::GetAppKey()));
  EXPECT_NE(ERROR_SUCCESS, ::RegCloseKey(held));
}

}  // namespace
