// What a test expects of one control of a dialog template.
#pragma once

#include <ce_internal/dialog_template.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

// Checks parsed dialog controls against a table of expected rows, reporting differences per
// control through gtest. A test lists one row per control in template order and passes the table
// to expect_items with the parser's items. The trailing members have defaults, so a short row
// expects zero styles and help id and no creation data.
struct expected_item {
  WORD class_ordinal;          // 0: a named class
  const char16_t* class_name;  // compared regardless of case: the compiler stores names in capitals
  DWORD id;
  const char16_t* title;
  short x, y, cx, cy;
  DWORD style;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  std::vector<BYTE> creation_data = {};
};

inline void expect_items(const std::vector<ce::internal::dialog_item_template>& items,
                         const std::vector<expected_item>& expected) {
  // Unequal counts end this function before either vector is indexed past its end; the calling
  // test itself goes on.
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "control " << i);
    const auto& item = items[i];
    const expected_item& want = expected[i];
    EXPECT_EQ(item.window_class.is_ordinal, want.class_ordinal != 0);
    // A row with an ordinal may leave class_name null, since the string comparison is then not
    // reached.
    if (want.class_ordinal != 0) {
      EXPECT_EQ(item.window_class.ordinal, want.class_ordinal);
    } else {
      EXPECT_EQ(_wcsicmp(item.window_class.text.c_str(), want.class_name), 0);
    }
    EXPECT_EQ(item.id, want.id);
    EXPECT_FALSE(item.title.is_ordinal);
    EXPECT_EQ(item.title.text, want.title);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
    EXPECT_EQ(item.style, want.style) << std::hex << item.style;
    EXPECT_EQ(item.ex_style, want.ex_style);
    EXPECT_EQ(item.help_id, want.help_id);
    EXPECT_EQ(item.creation_data, want.creation_data);
  }
}
