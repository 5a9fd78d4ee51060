// The program's own resource script as compiled into this executable.
#include <ce_internal/dialog_template.h>
#include <gtest/gtest.h>
#include <resource.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialog_expectations.h"
#include "resource_images.h"
#include "resource_modules.h"

namespace {

using ce::internal::dialog_template;

// Checks the dialog, strings, menu bar, icon, accelerator and version data built into the running
// executable against fixed values. The two dialog tests obtain their template through this helper,
// which fetches the bytes and parses them anew on each call; the others read their resources
// directly. Nothing is registered and no state is shared, so the tests can run in any order.
dialog_template usage_dialog() {
  const std::vector<BYTE> bytes =
      resource_bytes(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_USAGE_DIALOG), RT_DIALOG);
  dialog_template parsed;
  // ASSERT macros need a function returning void, so a failed parse is recorded here and the
  // caller still receives the object.
  EXPECT_TRUE(ce::internal::parse_dialog_template(bytes.data(), bytes.size(), parsed));
  return parsed;
}

TEST(OrvantisScript, UsageDialogHasItsFrame) {
  const dialog_template dialog = usage_dialog();
  EXPECT_FALSE(dialog.extended);
  // The number pins the compiled bits, and the next line ties them to their names: 0x80000000
  // popup, 0x00C00000 caption, 0x0800 center and 0x0040 font.
  EXPECT_EQ(dialog.style, 0x80C00840u);
  EXPECT_EQ(dialog.style, DWORD(WS_POPUP | WS_CAPTION | DS_CENTER | DS_SETFONT));
  EXPECT_EQ(dialog.ex_style, 0u);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  EXPECT_EQ(dialog.cx, 156);
  EXPECT_EQ(dialog.cy, 166);
  EXPECT_FALSE(dialog.menu.is_ordinal);
  EXPECT_TRUE(dialog.menu.text.empty());
  EXPECT_FALSE(dialog.window_class.is_ordinal);
  EXPECT_TRUE(dialog.window_class.text.empty());
  EXPECT_EQ(dialog.caption, u"Orvantis");
  EXPECT_TRUE(dialog.has_font);
  EXPECT_EQ(dialog.point_size, 8);
  EXPECT_EQ(dialog.font_face, u"MS Shell Dlg");
}

// Order matters because expect_items compares by position. The plain form stores 16-bit control
// ids, so an id of -1 reads as 0xFFFF; the two fixed labels share it, while the list and the two
// values have ids of their own. Class ordinal 0x0082 is the static control.
TEST(OrvantisScript, UsageDialogHasItsControlsInOrder) {
  // The bottom line reads "Processes:", the count, "CPU Usage:", the total.
  expect_items(usage_dialog().items, {
                                         {0, u"SysListView32", 1000, u"", 7, 7, 142, 139, 0x50810801},
                                         {0x0082, nullptr, 0xFFFF, u"CPU Usage:", 79, 150, 41, 8, 0x50020002},
                                         {0x0082, nullptr, 0xFFFF, u"Processes:", 7, 150, 36, 8, 0x50020002},
                                         {0x0082, nullptr, 1001, u"0", 45, 150, 33, 8, 0x50020000},
                                         {0x0082, nullptr, 1002, u"0%", 123, 150, 26, 8, 0x50020000},
                                     });
}

// Explains the raw style numbers used in the control table, and fails if a header defines one of
// these constants differently.
TEST(OrvantisScript, ListViewStyleIsTheNamedBits) {
  EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ALIGNLEFT | LVS_REPORT), 0x50810801u);
  EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT), 0x50020002u);
}

TEST(OrvantisScript, StringsHoldTheirTexts) {
  const struct {
    UINT id;
    const char16_t* text;
  } strings[] = {{IDS_APP_NAME, u"Orvantis"}, {IDS_DONE, u"Done"}, {IDS_CANCEL, u"Cancel"}};
  for (const auto& s : strings) {
    WCHAR buffer[64];
    // A null module means the executable, and the result counts characters without the terminator:
    // 8 for the application name.
    EXPECT_EQ(LoadStringW(nullptr, s.id, buffer, 64), int(std::char_traits<char16_t>::length(s.text)));
    EXPECT_EQ(std::u16string(buffer), s.text);
  }
  EXPECT_EQ(IDS_APP_NAME, 128);
  EXPECT_EQ(IDS_DONE, 59280);
  EXPECT_EQ(IDS_CANCEL, 59281);
}

// After two leading words come two groups of seven, each running from 0xFFFE to 0xFFFF. Within a
// group the command id and the string id are the same number, written once in hex and once in
// decimal: 0xE790 is 59280. The first word, 0xE703, is the resource's own id, 59139.
TEST(OrvantisScript, MenuBarIsTheSixteenWords) {
  const WORD expected[16] = {0xE703, 2,      0xFFFE, 0xE790, 4,    0x10,  59280, 0,
                             0xFFFF, 0xFFFE, 0xE791, 4,      0x10, 59281, 0,     0xFFFF};
  const std::vector<BYTE> bytes =
      resource_bytes(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_DONE_CANCEL_MENUBAR), RT_RCDATA);
  // The copy below takes 32 bytes whatever the resource holds, so a different size has to stop the
  // test here.
  ASSERT_EQ(bytes.size(), sizeof expected);
  WORD words[16];
  std::memcpy(words, bytes.data(), sizeof words);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(words[i], expected[i]) << "word " << i;
  EXPECT_EQ(IDR_DONE_CANCEL_MENUBAR, 59139);
  EXPECT_EQ(IDM_DONE, 0xE790);
  EXPECT_EQ(IDM_CANCEL, 0xE791);
}

TEST(OrvantisScript, IconAcceleratorsAndVersionArePresent) {
  HMODULE exe = GetModuleHandleW(nullptr);
  EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(1), RT_ICON), nullptr);

  // Accelerator entries: flags, key, command, padding; the last entry's flags carry 0x80.
  const std::vector<BYTE> accelerators = resource_bytes(exe, MAKEINTRESOURCEW(IDR_MAINFRAME), RT_ACCELERATOR);
  // Eight bytes are exactly one entry, which is why the first entry must also carry the last-entry
  // flag.
  ASSERT_EQ(accelerators.size(), 8u);
  WORD accelerator[4];
  std::memcpy(accelerator, accelerators.data(), sizeof accelerator);
  EXPECT_EQ(accelerator[0], 0x01 | 0x08 | 0x80);  // virtual key, control, last
  EXPECT_EQ(accelerator[1], 'Q');
  EXPECT_EQ(accelerator[2], IDM_CANCEL);
}

TEST(OrvantisScript, VersionBlockNamesProductAndVersion) {
  const std::vector<BYTE> block =
      resource_bytes(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  ASSERT_FALSE(block.empty());
  const DWORD signature = VS_FFI_SIGNATURE;
  // Searching for the signature finds the fixed part without working through the length fields,
  // key and padding that precede it.
  const auto at = std::search(block.begin(), block.end(), reinterpret_cast<const BYTE*>(&signature),
                              reinterpret_cast<const BYTE*>(&signature) + 4);
  ASSERT_LE(at + 16, block.end());
  DWORD fixed[4];  // signature, structure version, file version high and low
  std::memcpy(fixed, &*at, sizeof fixed);
  EXPECT_EQ(fixed[2], 0x00010000u);
  EXPECT_EQ(fixed[3], 0x00000001u);

  // The block is viewed as UTF-16 units from its start, which finds strings because they begin at
  // even offsets.
  const std::u16string text(reinterpret_cast<const char16_t*>(block.data()), block.size() / 2);
  for (const char16_t* value : {u"CompanyName", u"ProductName"}) {
    const size_t key = text.find(value);
    ASSERT_NE(key, std::u16string::npos) << "missing key";
    // The search starts at the key, so the name appearing earlier in the block does not count.
    EXPECT_NE(text.find(u"Orvantis", key), std::u16string::npos);
  }
  EXPECT_NE(text.find(u"1.0.0.1"), std::u16string::npos);
}

TEST(OrvantisScript, EveryResourceIsInUsEnglish) {
  const auto module = ce::internal::find_resource_module(nullptr);
  ASSERT_TRUE(module);
  // Without entries the loop below would pass having checked nothing. 1033 is 0x0409: primary
  // language 9, sublanguage 1.
  ASSERT_FALSE(module->entries.empty());
  for (const auto& entry : module->entries) EXPECT_EQ(entry.language, 1033);
}

}  // namespace
