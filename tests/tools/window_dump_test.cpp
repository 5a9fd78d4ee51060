// The dump parser: the text form read back into windows, list lines and menu-bar buttons.
#include <window_dump.h>

#include <ce_internal/remote_describe.h>
#include <ce_internal/utf.h>
#include <ce_internal/window_description.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char sample[] =
    "window hwnd=0x3039000000002 class=\"#32770\" id=0 text=\"Orvantis\" rect=0,26,240,294 style=0x80C00840 "
    "visible=1 owner=0x0\n"
    "  window hwnd=0x3039000000004 class=\"SysListView32\" id=1000 text=\"\" rect=11,37,224,283 style=0x50810801 "
    "visible=1 owner=0x0\n"
    "    list count=2 top=0 per_page=14 selected=-1 ex_style=0x00010020 client=0,0,211,244 vscroll=0\n"
    "    column index=0 text=\"Process\" width=105\n"
    "    column index=1 text=\"User\" width=52\n"
    "    row index=0 data=-32768 texts=\"c.exe\",\"3%\",\"0%\"\n"
    "    row index=1 data=7 texts=\"a \\\"b\\\".exe\",\"\",\"12%\"\n"
    "  window hwnd=0x3039000000006 class=\"static\" id=1001 text=\"2\" rect=78,284,127,297 style=0x50020000 "
    "visible=0 owner=0x0\n"
    "window hwnd=0x3039000000008 class=\"menu_worker\" id=0 text=\"\" rect=0,294,240,320 style=0x90000000 "
    "visible=1 owner=0x3039000000002\n"
    "  button index=0 command=59280 text=\"Done\" rect=0,294,120,320 enabled=1 pressed=0\n"
    "  button index=1 command=59281 text=\"Cancel\" rect=120,294,240,320 enabled=0 pressed=1\n"
    "  sip_button rect=100,294,140,320 pressed=0 panel=1\n";

TEST(WindowDump, ReadsWindowsTheirFieldsAndChildren) {
  const window_dump::tree t = window_dump::parse(sample);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_FALSE(t.truncated);
  ASSERT_EQ(t.top_levels.size(), 2u);
  const window_dump::node& dialog = t.top_levels[0];
  EXPECT_EQ(dialog.kind, "window");
  EXPECT_EQ(dialog.text("class"), "#32770");
  EXPECT_EQ(dialog.text("text"), "Orvantis");
  EXPECT_EQ(dialog.number("hwnd"), 0x3039000000002LL);
  EXPECT_EQ(dialog.number("style"), 0x80C00840LL);
  EXPECT_TRUE((dialog.rect_of("rect") == window_dump::rect{0, 26, 240, 294}));
  EXPECT_EQ(dialog.rect_of("rect").height(), 268);
  EXPECT_EQ(dialog.all("window").size(), 2u);
  EXPECT_EQ(dialog.number("missing", 42), 42);
  EXPECT_EQ(dialog.number("class", 42), 42);  // not a number

  const window_dump::node* list = window_dump::find_window(t, window_dump::with_id(1000));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->first("list")->number("ex_style"), 0x00010020LL);
  const auto columns = window_dump::columns_of(*list);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1].text, "User");
  EXPECT_EQ(columns[1].width, 52);
  const auto rows = window_dump::rows_of(*list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].data, -32768);
  EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"c.exe", "3%", "0%"}));
  EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"a \"b\".exe", "", "12%"}));

  const window_dump::node* label = window_dump::find_window(t, window_dump::with_class("static"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->number("visible"), 0);
  EXPECT_EQ(window_dump::find_window(t, window_dump::with_text("nothing")), nullptr);

  const window_dump::node* bar = window_dump::window_holding(t, "button");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, window_dump::find_window(t, window_dump::owned_by(0x3039000000002LL)));
  const auto buttons = window_dump::buttons_of(*bar);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].text, "Done");
  EXPECT_EQ(buttons[0].command, 59280);
  EXPECT_TRUE(buttons[0].enabled);
  EXPECT_FALSE(buttons[0].pressed);
  EXPECT_FALSE(buttons[1].enabled);
  EXPECT_TRUE(buttons[1].pressed);
  EXPECT_TRUE((buttons[1].where == window_dump::rect{120, 294, 240, 320}));
  EXPECT_EQ(bar->first("sip_button")->number("panel"), 1);
}

TEST(WindowDump, QuotedTextsComeBackAsTheyWere) {
  const std::u16string texts[] = {u"", u"plain", u"a \"quoted\" \\ back", u"tab\there\nnew\rline",
                                  u"\x01\x1F\x7F control", u"Gr\u00FC\u00DFe \u6F22\u5B57 \U0001F600", u"x,y=z \"\",\""};
  for (const std::u16string& text : texts) {
    const std::string utf8 = ce::internal::utf16_to_utf8(text);
    SCOPED_TRACE(utf8);
    const std::string line = "window text=" + ce::internal::quoted(text) + " texts=" + ce::internal::quoted(text) + "," +
                             ce::internal::quoted(text) + "\n";
    EXPECT_EQ(line.find('\n'), line.size() - 1);  // never broken inside a text
    const window_dump::tree t = window_dump::parse(line);
    ASSERT_TRUE(t.ok()) << t.error;
    EXPECT_EQ(t.top_levels.at(0).text("text"), utf8);
    EXPECT_EQ(t.top_levels.at(0).texts("texts"), (std::vector<std::string>{utf8, utf8}));
  }
}

TEST(WindowDump, MalformedTextIsReportedNotGuessed) {
  const char* const bad[] = {
      "window a=1",                      // no line end
      " window a=1\n",                   // odd indentation
      "window a=1\n    list b=2\n",      // two levels deeper than its parent
      "  window a=1\n",                  // the first line indented
      "window text=\"open\n",            // quote not closed
      "window text=\"bad \\q\"\n",       // unknown escape
      "window text=\"bad \\x4\"\n",      // short hex escape
      "window texts=\"a\",b\n",          // a list that goes on unquoted
      "window novalue\n",                // a field without '='
      "window =1\n",                     // a field without a name
      "window a=1  b=2\n",               // two spaces
      "\n",                              // empty line
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(window_dump::parse(text).ok());
  }
}

TEST(WindowDump, ATruncationLineIsNoticed) {
  const window_dump::tree t = window_dump::parse(std::string(sample) + ce::internal::truncation_line(131072));
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_TRUE(t.truncated);
  EXPECT_EQ(t.top_levels.back().number("limit"), 131072);
}

// Texts cut to a limit keep whole lines and say so on their last line, within the limit.
TEST(CutDescription, KeepsWholeLinesWithinTheLimit) {
  const std::string lines = "aaaa\nbbbb\ncccc\n";  // 15 bytes
  const std::string marker = ce::internal::truncation_line(40);
  struct cut_case {
    std::string text;
    size_t limit;
    std::string expected;
  } cases[] = {
      {lines, 15, lines},                                  // fits exactly
      {lines, 100, lines},                                 // well within
      {lines + std::string(30, 'x') + "\n", 40, lines.substr(0, 15) + marker},
      {lines + lines + lines, 40, lines + "aaaa\n" + marker},  // 39 bytes
      {std::string(60, 'x') + "\n", 40, marker},           // no whole line fits before the marker
      {lines, 3, ce::internal::truncation_line(3)},        // not even the marker fits: it alone is said
  };
  for (const cut_case& c : cases) {
    SCOPED_TRACE(c.text + " limit " + std::to_string(c.limit));
    const std::string cut = ce::internal::cut_description(c.text, c.limit);
    EXPECT_EQ(cut, c.expected);
    if (c.expected != c.text) {
      EXPECT_TRUE(window_dump::parse(cut).truncated);
    }
  }
}

}  // namespace
