// LoadStringW's buffer rules over the test script's string table.
#include <ce_testing/resources.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "resource_images.h"

namespace {

// Loads strings from the registered test image and checks lengths, truncation, termination and
// error codes. The image is registered once for the suite and the tests share its handle. String
// ids are grouped in blocks of 16, so ids 15 and 16 used here lie on either side of a block
// boundary.
class StringTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = ce_testing::register_resource_image(test_resources_res, test_resources_res_size);
  }
  static void TearDownTestSuite() { ce_testing::unregister_resource_image(module_); }
  static HINSTANCE module_;
};
HINSTANCE StringTable::module_ = nullptr;

TEST_F(StringTable, CopiesAtMostOneLessThanTheBufferAndTerminates) {
  const struct {
    int size;
    int result;
    const char16_t* text;
  } cases[] = {{1, 0, u""},
               {4, 3, u"las"},
               {18, 17, u"last of block one"},
               {17, 16, u"last of block on"},
               {260, 17, u"last of block one"}};
  // The full text has 17 characters, so a size of 18 just holds it with its terminator, while 17
  // returns 16 characters. Size 1 leaves room for the terminator alone and returns 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::u16string buffer(300, u'#');
    EXPECT_EQ(LoadStringW(module_, 15, buffer.data(), c.size), c.result);
    EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
    // The element at index size is the first one beyond what the call may write; the buffer's 300
    // elements keep it in range even for 260.
    EXPECT_EQ(buffer[c.size], u'#') << "wrote past the buffer";
  }
}

TEST_F(StringTable, SizeZeroGivesTheReadOnlyTextAndItsLength) {
  const WCHAR* text = nullptr;
  // With size 0 the buffer argument is taken as the address of a pointer, which is set to the text
  // inside the resource.
  EXPECT_EQ(LoadStringW(module_, 1, reinterpret_cast<LPWSTR>(&text), 0), 5);
  ASSERT_NE(text, nullptr);
  // Text in a string table has a length but no terminator, so it is compared by count.
  EXPECT_EQ(std::u16string(text, 5), u"first");
}

TEST_F(StringTable, FindsStringsOfLaterBlocksInTheirEncoding) {
  WCHAR buffer[32];
  EXPECT_EQ(LoadStringW(module_, 16, buffer, 32), 7);
  EXPECT_EQ(std::u16string(buffer), u"Größe €");
}

TEST_F(StringTable, MissingStringsGiveZeroAndAnError) {
  const struct {
    UINT id;
    DWORD error;
  } cases[] = {
      {2, ERROR_RESOURCE_NAME_NOT_FOUND},     // in an existing block, never defined
      {17, ERROR_RESOURCE_NAME_NOT_FOUND},    // the same in block two
      {5000, ERROR_RESOURCE_NAME_NOT_FOUND},  // no such block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The marker shows that a failed load still writes an empty string.
    WCHAR buffer[8] = {u'#'};
    SetLastError(0);
    EXPECT_EQ(LoadStringW(module_, c.id, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(buffer[0], 0);
    const WCHAR* text = nullptr;
    EXPECT_EQ(LoadStringW(module_, c.id, reinterpret_cast<LPWSTR>(&text), 0), 0);
  }
}

TEST_F(StringTable, RefusesBadArguments) {
  WCHAR buffer[8];
  SetLastError(0);
  EXPECT_EQ(LoadStringW(module_, 1, nullptr, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoadStringW(module_, 1, buffer, -1), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x7654321), 1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
