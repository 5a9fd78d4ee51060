// The compiled resource file format, resource lookup by name and type, and resource handles.
#include <ce_testing/resources.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "res_builder.h"
#include "res_file.h"
#include "resource_images.h"

namespace {

// Registers an image for the test's lifetime.
class registered_image {
 public:
  // Several tests pass a temporary vector, which is gone once the declaration ends, so they rely
  // on registration not needing the caller's bytes afterwards.
  explicit registered_image(const std::vector<BYTE>& image)
      : module_(ce_testing::register_resource_image(image.data(), image.size())) {}
  registered_image(const void* image, size_t size) : module_(ce_testing::register_resource_image(image, size)) {}
  // A refused image leaves a null handle, and then there is nothing to unregister.
  ~registered_image() {
    if (module_ != nullptr) ce_testing::unregister_resource_image(module_);
  }
  // A copy would hold the same handle, and the image would be unregistered twice.
  registered_image(const registered_image&) = delete;
  registered_image& operator=(const registered_image&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// The terminator is left out, so "abcdef" gives six bytes.
std::vector<BYTE> bytes_of(const char* text) { return std::vector<BYTE>(text, text + std::strlen(text)); }

TEST(ResourceFile, EveryPrefixIsRefusedUnlessItEndsAtAnEntry) {
  const BYTE* image = test_resources_res;
  std::vector<ce::internal::resource_entry> entries;
  ASSERT_TRUE(ce::internal::parse_res_file(image, test_resources_res_size, entries));
  ASSERT_EQ(entries.size(), 9u);  // what test_resources.rc holds
  // The empty first entry takes 32 bytes, and a file may end right after it.
  std::set<size_t> entry_ends = {32};
  for (const auto& entry : entries) {
    // The parsed entries point into the image, so the difference of pointers is a file offset. Two
    // ends are accepted per entry: straight after the data and after its padding. Data ending at
    // 45 allows 45 and 48, but not 46 or 47; when the end is already a multiple of four, the set
    // keeps one value.
    const size_t end = size_t(entry.data - image) + entry.size;
    entry_ends.insert(end);
    entry_ends.insert((end + 3) / 4 * 4);
  }
  for (size_t size = 0; size <= test_resources_res_size; ++size) {
    const auto prefix = exact_copy(image, size);
    // Declared after the prefix, so it is unregistered before the prefix is freed.
    registered_image module(prefix.get(), size);
    EXPECT_EQ(module.get() != nullptr, entry_ends.count(size) == 1) << "prefix of " << size << " bytes";
    if (module.get() == nullptr) continue;
    // Whatever a prefix still holds is read whole from inside it (AddressSanitizer sees any overrun).
    for (const auto& entry : entries) {
      // Takes the name by reference because the returned pointer may lead into its text, which has
      // to outlive the lookup.
      const auto name_of = [](const sz_or_ord& n) {
        return n.is_ordinal ? MAKEINTRESOURCEW(n.ordinal) : n.text.c_str();
      };
      // Entries cut off by the prefix are looked up too; they come back empty and satisfy the
      // bound.
      EXPECT_LE(resource_bytes(module.get(), name_of(entry.name), name_of(entry.type)).size(), size);
    }
  }
}

TEST(ResourceFile, InconsistentFilesAreRefused) {
  // The second entry starts at 32 with its data size, followed at 36 by its header size, which is
  // 32 for an ordinal type and name. A header size of 28 is thus a valid multiple of four but one
  // DWORD short, and 4 does not even cover the two size fields. A data size of 0xFFFFFFFF would
  // become 0 if rounded up to a DWORD in 32 bits.
  const std::vector<BYTE> valid = res_image({res_entry(ord(10), ord(7), bytes_of("abcdef"))});
  const size_t second = 32;  // the entry after the empty one
  const struct {
    const char* what;
    std::function<void(std::vector<BYTE>&)> damage;
  } cases[] = {
      {"no file at all", [](auto& f) { f.clear(); }},
      {"first entry not empty", [](auto& f) { patch32(f, 0, 4); }},
      {"first entry typed", [](auto& f) { f[10] = 5; }},
      {"header size not a DWORD multiple", [&](auto& f) { patch32(f, second + 4, 30); }},
      {"header size shorter than its fields", [&](auto& f) { patch32(f, second + 4, 28); }},
      {"header size past the end", [&](auto& f) { patch32(f, second + 4, 0xFFFFFFF0); }},
      {"data past the end", [&](auto& f) { patch32(f, second, 100); }},
      {"data size wraps around", [&](auto& f) { patch32(f, second, 0xFFFFFFFF); }},
      {"header size smaller than the sizes", [&](auto& f) { patch32(f, second + 4, 4); }},
      {"trailing bytes", [](auto& f) { f.push_back(0), f.push_back(0); }},
      {"16-bit format",
       [](auto& f) {
         f.assign({0xFF, 0x0A, 0x00, 0xFF, 0x07, 0x00, 0x30, 0x10});
       }},
  };
  // The undamaged file must register, or the refusals below would say nothing about the damage.
  ASSERT_NE(registered_image(valid).get(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> file = valid;
    c.damage(file);
    SetLastError(0);
    // With a null handle the temporary's destructor makes no call, so the error code survives for
    // the next line.
    EXPECT_EQ(registered_image(file).get(), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
  }
}

TEST(ResourceFile, NamesRunningPastTheirHeaderAreRefused) {
  // The header is 52 bytes long: 8 for the sizes, 10 for the type, 18 for the name and 16 for the
  // remaining fields. The name starts at offset 18, so a header of 20 bytes holds just its first
  // character.
  std::vector<BYTE> file = res_image({res_entry(str(u"TYPE"), str(u"LONGNAME"), bytes_of("data"))});
  // Shrink the header so that it ends inside the name, and the name then runs on into the data.
  patch32(file, 32 + 4, 20);
  // The data size grows to 36, so that header and data still end exactly at the end of the file.
  // The sizes then agree with each other, and the overlong name is what remains to be refused.
  patch32(file, 32, DWORD(file.size() - 32 - 20));
  EXPECT_EQ(registered_image(file).get(), nullptr);
}

class TestImage : public ::testing::Test {
 protected:
  registered_image module_{test_resources_res, test_resources_res_size};
};

TEST_F(TestImage, FindsByOrdinalOrNameRegardlessOfCase) {
  using namespace std::literals;
  // The sv literals keep the zero bytes inside the data, where a plain string would stop at the
  // first one. A name of "#300" means the ordinal 300. The last row has a known name but an absent
  // type, which gives a different error from a missing name.
  const struct {
    LPCWSTR name;
    LPCWSTR type;
    std::string_view bytes;  // empty: not found, with the error
    DWORD error;
  } cases[] = {
      {MAKEINTRESOURCEW(300), RT_RCDATA, "\x01\0\x02\0"sv, 0},
      {u"#300", RT_RCDATA, "\x01\0\x02\0"sv, 0},
      {u"Named", RT_RCDATA, "named bytes", 0},
      {u"nAmEd", RT_RCDATA, "named bytes", 0},
      {u"Greeting", u"custom", "hello", 0},
      {u"GREETING", u"CUSTOM", "hello", 0},
      {u"300", RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},  // a string, not the ordinal
      {u"#30x", RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"Name", RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(301), RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"Greeting", RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(0), RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(77), "", ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    SetLastError(0);
    const std::vector<BYTE> found = resource_bytes(module_.get(), c.name, c.type);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(found.data()), found.size()), c.bytes);
    // The error code is compared just for failed lookups, as a successful one need not set it.
    if (c.bytes.empty()) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

TEST(ResourceLanguage, TheUsersLanguageWinsThenItsPrimaryThenNeutral) {
  const struct {
    WORD first, second, chosen;
  } cases[] = {
      {0x0407, 0x0409, 0x0409}, {0x0409, 0x0407, 0x0409}, {0x0809, 0x0409, 0x0409},
      {0x0407, 0x0809, 0x0809}, {0x0407, 0x0000, 0x0000}, {0x0407, 0x040C, 0x0407},
  };
  // The expected order is that of a user language of 0x0409. The primary language is the low ten
  // bits, so 0x0809 shares primary 9 and beats 0x0407, as does the neutral 0x0000. When neither
  // entry fits, as with 0x0407 and 0x040C, the first in the file is chosen.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " " << c.second);
    // Each entry's data is its own language number, so the bytes read back tell which entry was
    // picked.
    registered_image module(res_image({res_entry(ord(10), ord(1), words({c.first}), c.first),
                                       res_entry(ord(10), ord(1), words({c.second}), c.second)}));
    EXPECT_EQ(resource_bytes(module.get(), MAKEINTRESOURCEW(1), RT_RCDATA), words({c.chosen}));
  }
}

TEST(ResourceHandles, BelongToTheirModule) {
  registered_image other(res_image({res_entry(ord(10), ord(1), bytes_of("xy"))}));
  registered_image mine(res_image({res_entry(ord(10), ord(1), bytes_of("abcd"))}));
  HRSRC theirs = FindResourceW(other.get(), MAKEINTRESOURCEW(1), RT_RCDATA);
  HRSRC own = FindResourceW(mine.get(), MAKEINTRESOURCEW(1), RT_RCDATA);
  ASSERT_NE(theirs, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(SizeofResource(mine.get(), own), 4u);

  // Besides another module's handle and null, this tries an address one byte into a valid handle,
  // so being close to a real entry is not enough.
  const HRSRC foreign[] = {theirs, nullptr, reinterpret_cast<HRSRC>(reinterpret_cast<BYTE*>(own) + 1)};
  for (HRSRC handle : foreign) {
    SetLastError(0);
    EXPECT_EQ(SizeofResource(mine.get(), handle), 0u);
    EXPECT_EQ(LoadResource(mine.get(), handle), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  }
}

TEST(ResourceHandles, NullAndTheModuleHandleNameTheExecutable) {
  HMODULE exe = GetModuleHandleW(nullptr);
  ASSERT_NE(exe, nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(129), RT_DIALOG),
            FindResourceW(exe, MAKEINTRESOURCEW(129), RT_DIALOG));
  // The comparison above would also hold if both lookups failed, so this one requires a result.
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(129), RT_DIALOG), nullptr);
  // The executable's resources are not a registered image and cannot be removed like one.
  EXPECT_FALSE(ce_testing::unregister_resource_image(exe));

  SetLastError(0);
  EXPECT_EQ(GetModuleHandleW(u"other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(0x7654321), MAKEINTRESOURCEW(129), RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(StringBlocks, AStringRunningPastItsBlockIsNotRead) {
  // Block 1 says its first string has five characters but holds three.
  registered_image module(res_image({res_entry(ord(6), ord(1), words({0, 5, 'a', 'b', 'c'}))}));
  // Id 0 is the empty string, id 1 claims five characters with three left, and id 2 can be reached
  // only by stepping over id 1. Both loads must report invalid data, not a missing name.
  for (UINT id : {1u, 2u}) {
    WCHAR buffer[16];
    SetLastError(0);
    EXPECT_EQ(LoadStringW(module.get(), id, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  }
}

}  // namespace
