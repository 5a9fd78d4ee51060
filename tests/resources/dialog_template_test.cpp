// Dialog templates in both compiled forms, and the damaged ones that must be refused.
#include <ce_internal/dialog_template.h>
#include <ce_testing/resources.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "dialog_expectations.h"
#include "res_builder.h"
#include "resource_images.h"

namespace {

using ce::internal::dialog_template;

// Feeds compiled dialog templates to the parser, first intact to check the fields, then cut short
// or altered to check that they are refused. The suite registers the test image once and its tests
// share the handle in module_, so they must leave that registration alone. Template bytes are
// fetched as a vector, may be damaged there, and then go through parse, which hands the parser a
// separate copy.
class DialogTemplate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = ce_testing::register_resource_image(test_resources_res, test_resources_res_size);
  }
  static void TearDownTestSuite() { ce_testing::unregister_resource_image(module_); }

  static std::vector<BYTE> template_bytes(WORD id) { return resource_bytes(module_, MAKEINTRESOURCEW(id), RT_DIALOG); }
  static bool parse(const std::vector<BYTE>& bytes, dialog_template& out) {
    // The parser works on a copy made for this size, not on the vector's own storage, whose
    // capacity may exceed its size and so hide a read past the end.
    const auto copy = exact_copy(bytes.data(), bytes.size());
    return ce::internal::parse_dialog_template(copy.get(), bytes.size(), out);
  }

  static HMODULE module_;
};
HMODULE DialogTemplate::module_ = nullptr;

TEST_F(DialogTemplate, ExtendedFormGivesEveryField) {
  dialog_template dialog;
  ASSERT_TRUE(parse(template_bytes(200), dialog));
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.help_id, 77u);
  EXPECT_EQ(dialog.style, DWORD(DS_SETFONT | WS_POPUP | WS_CAPTION));
  EXPECT_EQ(dialog.ex_style, DWORD(WS_EX_TOOLWINDOW));
  EXPECT_EQ(dialog.x, 10);
  EXPECT_EQ(dialog.y, 20);
  EXPECT_EQ(dialog.cx, 200);
  EXPECT_EQ(dialog.cy, 100);
  EXPECT_FALSE(dialog.menu.is_ordinal);
  EXPECT_EQ(_wcsicmp(dialog.menu.text.c_str(), u"MainMenu"), 0);
  EXPECT_FALSE(dialog.window_class.is_ordinal);
  EXPECT_EQ(_wcsicmp(dialog.window_class.text.c_str(), u"MyDialogClass"), 0);
  EXPECT_EQ(dialog.caption, u"Extended");
  EXPECT_TRUE(dialog.has_font);
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.weight, 700);
  EXPECT_EQ(dialog.italic, 1);
  EXPECT_EQ(dialog.charset, 0xEE);
  EXPECT_EQ(dialog.font_face, u"Tahoma");
  // The rows cover what sets the extended form apart: a control id above 16 bits (0x12345), a help
  // id and creation data. The first style, 0x50010001, is WS_CHILD, WS_VISIBLE, WS_TABSTOP and
  // BS_DEFPUSHBUTTON. Negative coordinates check that positions are read as signed.
  expect_items(dialog.items, {
                                 {0, u"Button", 300, u"Go", 5, 6, 50, 14, 0x50010001, WS_EX_CLIENTEDGE, 88},
                                 {0, u"Custom.Class", 0x12345, u"", -1, -2, 30, 40, WS_CHILD},
                                 {0, u"Edit", 302, u"Data", 1, 2, 3, 4, WS_CHILD | WS_VISIBLE, 0, 0, {1, 2, 3, 4}},
                             });
}

TEST_F(DialogTemplate, PlainFormGivesEveryField) {
  dialog_template dialog;
  ASSERT_TRUE(parse(template_bytes(201), dialog));
  EXPECT_FALSE(dialog.extended);
  EXPECT_EQ(dialog.style, DWORD(WS_POPUP | WS_CAPTION));
  // The style lacks DS_SETFONT, so the template carries no font fields and the face name must stay
  // empty.
  EXPECT_FALSE(dialog.has_font);
  EXPECT_TRUE(dialog.font_face.empty());
  EXPECT_TRUE(dialog.menu.is_ordinal);
  EXPECT_EQ(dialog.menu.ordinal, 99);
  EXPECT_EQ(dialog.caption, u"Plain");
  EXPECT_EQ(dialog.x, 1);
  EXPECT_EQ(dialog.cy, 4);
  expect_items(dialog.items, {{0x0080, nullptr, 1, u"OK", 5, 6, 7, 8, WS_CHILD | WS_VISIBLE | WS_TABSTOP}});
}

TEST_F(DialogTemplate, EveryShorterPrefixIsRefused) {
  const struct {
    HMODULE module;
    WORD id;
  } templates[] = {{module_, 200}, {module_, 201}, {GetModuleHandleW(nullptr), 129}};
  // Cuts run from 0 to one byte short of the full size. A listed template must therefore end with
  // its last needed byte: with spare bytes at its end, a cut that removes just those could still
  // parse.
  for (const auto& t : templates) {
    const std::vector<BYTE> full = resource_bytes(t.module, MAKEINTRESOURCEW(t.id), RT_DIALOG);
    ASSERT_FALSE(full.empty());
    dialog_template parsed;
    EXPECT_TRUE(parse(full, parsed)) << t.id;
    for (size_t size = 0; size < full.size(); ++size) {
      const std::vector<BYTE> prefix(full.begin(), full.begin() + size);
      EXPECT_FALSE(parse(prefix, parsed)) << "template " << t.id << " cut at " << size;
    }
  }
}

TEST_F(DialogTemplate, InconsistentTemplatesAreRefused) {
  const struct {
    const char* what;
    WORD id;
    std::function<void(std::vector<BYTE>&)> damage;
  } cases[] = {
      {"unknown extended version", 200, [](auto& t) { t[0] = 2; }},
      {"one item more than present", 200, [](auto& t) { ++t[16]; }},
      {"item count 65535", 200, [](auto& t) { t[16] = t[17] = 0xFF; }},
      {"creation data past the end", 200, [](auto& t) { t[t.size() - 5] = 1; }},
      {"one item more than present, plain form", 201, [](auto& t) { ++t[8]; }},
      {"caption without terminator", 201, [](auto& t) { t.resize(t.size() / 2); }},
  };
  // The count lives at byte 16 of the extended header and byte 8 of the plain one, so the
  // increments turn 3 controls into 4 and 1 into 2. In template 200 the last six bytes are a
  // creation data size of 4 and its four bytes; setting the size's high byte makes it 0x0104, or
  // 260.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes = template_bytes(c.id);
    c.damage(bytes);
    dialog_template parsed;
    // A leftover caption shows whether a refusal clears the output or merely leaves it untouched.
    parsed.caption = u"stale";
    EXPECT_FALSE(parse(bytes, parsed));
    EXPECT_TRUE(parsed.caption.empty() && parsed.items.empty()) << "a refused template leaves nothing behind";
  }
  dialog_template parsed;
  // A null pointer is refused even when the size given with it is not zero.
  EXPECT_FALSE(ce::internal::parse_dialog_template(nullptr, 16, parsed));
}

}  // namespace
