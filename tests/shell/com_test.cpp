// COM's initialisation: counted per thread, one concurrency model per thread.
#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Com, InitialisationIsCountedPerThreadInOneModel) {
  struct step {
    bool initialise;  // false: CoUninitialize
    DWORD model;
    HRESULT expected;
  };
  const step steps[] = {
      {true, COINIT_MULTITHREADED, S_OK},
      {true, COINIT_MULTITHREADED, S_FALSE},
      {true, COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},  // not counted
      {false, 0, S_OK},
      {true, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE},  // the extra flags do not change the model
      {false, 0, S_OK},
      {false, 0, S_OK},  // the count is back to 0 now: the model may change
      {true, COINIT_APARTMENTTHREADED, S_OK},
      {true, COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
      {false, 0, S_OK},
      {false, 0, S_OK},  // one more than needed does no harm
      {true, COINIT_MULTITHREADED, S_OK},
      {false, 0, S_OK},
  };
  std::thread([&] {
    int i = 0;
    for (const auto& s : steps) {
      if (s.initialise) EXPECT_EQ(CoInitializeEx(nullptr, s.model), s.expected) << "step " << i;
      else CoUninitialize();
      ++i;
    }
  }).join();
}

TEST(Com, ThreadsAreIndependentAndBadArgumentsAreRefused) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    std::thread([] {
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "another thread starts at 0";
      CoUninitialize();
    }).join();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_APARTMENTTHREADED), E_INVALIDARG);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
    CoUninitialize();
    CoUninitialize();
  }).join();
}

}  // namespace
