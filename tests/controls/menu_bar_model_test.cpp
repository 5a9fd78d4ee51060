// The soft-key bar's layout and hit testing, as data.
#include "menu_bar_model.h"

#include <gtest/gtest.h>

namespace ce::controls {
namespace {

ce::internal::menu_bar_spec spec_with(size_t keys, bool sip_button) {
  ce::internal::menu_bar_spec spec;
  spec.sip_button = sip_button;
  for (size_t i = 0; i < keys; ++i)
    spec.keys.push_back({static_cast<WORD>(100 + i), u"key" + std::u16string(1, char16_t(u'0' + i)), true});
  return spec;
}

struct span {
  LONG left, right;
  bool operator==(const span& o) const { return left == o.left && right == o.right; }
};
std::ostream& operator<<(std::ostream& os, const span& s) { return os << "[" << s.left << "," << s.right << ")"; }

span across(const RECT& r) { return span{r.left, r.right}; }

TEST(MenuBarLayout, KeysFlankTheInputPanelButtonOrShareTheBar) {
  const struct {
    const char* name;
    size_t keys;
    bool sip;
    std::vector<span> key_spans;
    span sip_span;
  } cases[] = {
      {"two keys and the button", 2, true, {{0, 107}, {133, 240}}, {107, 133}},
      {"one key: the left", 1, true, {{0, 107}}, {107, 133}},
      {"no keys", 0, true, {}, {107, 133}},
      {"two keys, no button", 2, false, {{0, 120}, {120, 240}}, {120, 120}},
      {"more keys than the bar shows", 3, true, {{0, 107}, {133, 240}}, {107, 133}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const menu_bar_model bar = lay_out_menu_bar(spec_with(c.keys, c.sip), 240, 26);
    ASSERT_EQ(bar.keys.size(), c.key_spans.size());
    for (size_t i = 0; i < bar.keys.size(); ++i) {
      EXPECT_EQ(across(bar.keys[i].rect), c.key_spans[i]);
      EXPECT_EQ(bar.keys[i].rect.top, 0);
      EXPECT_EQ(bar.keys[i].rect.bottom, 26);
      EXPECT_EQ(bar.keys[i].command, 100 + i);
    }
    EXPECT_EQ(bar.has_sip_button, c.sip);
    EXPECT_EQ(across(bar.sip_rect), c.sip_span);
    EXPECT_EQ(bar.pressed, no_part);
  }
}

TEST(MenuBarLayout, ABarNarrowerThanItsButtonStillFits) {
  const menu_bar_model bar = lay_out_menu_bar(spec_with(2, true), 10, 26);
  EXPECT_EQ(across(bar.sip_rect), (span{0, 10}));
  EXPECT_EQ(across(bar.keys[0].rect), (span{0, 0}));
  EXPECT_EQ(across(bar.keys[1].rect), (span{10, 10}));
  const menu_bar_model none = lay_out_menu_bar(spec_with(2, true), -5, -1);
  EXPECT_EQ(across(none.sip_rect), (span{0, 0}));
}

TEST(MenuBarLayout, PartsUnderPoints) {
  const menu_bar_model bar = lay_out_menu_bar(spec_with(2, true), 240, 26);
  const struct {
    POINT pt;
    int part;
  } cases[] = {
      {{0, 0}, 0},      {{106, 25}, 0},         {{107, 0}, sip_part}, {{132, 13}, sip_part},
      {{133, 13}, 1},   {{239, 25}, 1},         {{240, 13}, no_part}, {{50, 26}, no_part},
      {{-1, 5}, no_part}, {{50, -1}, no_part},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    EXPECT_EQ(part_at(bar, c.pt), c.part);
  }
  const menu_bar_model no_button = lay_out_menu_bar(spec_with(2, false), 240, 26);
  EXPECT_EQ(part_at(no_button, POINT{120, 5}), 1);
}

}  // namespace
}  // namespace ce::controls
