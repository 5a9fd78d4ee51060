// Text from elsewhere in the event log: escaped so that it cannot make lines of its own, cut whole.
#include <ce_internal/event_log.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct escape_case {
  std::string text;
  std::string logged;
};

class EventLogText : public ::testing::TestWithParam<escape_case> {};

TEST_P(EventLogText, EscapesWhatCouldBreakOrForgeALine) {
  EXPECT_EQ(ce::internal::event_log_text(GetParam().text, 1000), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventLogText,
    ::testing::Values(escape_case{"abc def", "abc def"},
                      escape_case{"abc\n123 456 activate hwnd=0x2", "abc\\n123 456 activate hwnd=0x2"},
                      escape_case{"cr\rtab\t", "cr\\rtab\\t"},
                      escape_case{"back\\slash \"quoted\"", "back\\\\slash \\\"quoted\\\""},
                      escape_case{std::string("nul\0one\x01" "del\x7f", 12), "nul\\x00one\\x01del\\x7F"},
                      escape_case{"next line \xC2\x85, separators \xE2\x80\xA8\xE2\x80\xA9", "next line \\u0085, separators \\u2028\\u2029"},
                      escape_case{"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                      escape_case{"stray \xFF\x80, cut \xE2\x82", "stray \\xFF\\x80, cut \\xE2\\x82"},
                      escape_case{"overlong \xC0\xAF, surrogate \xED\xA0\x80", "overlong \\xC0\\xAF, surrogate \\xED\\xA0\\x80"}));

struct cut_case {
  std::string text;
  size_t max_bytes;
  std::string logged;
};

class EventLogCut : public ::testing::TestWithParam<cut_case> {};

TEST_P(EventLogCut, CutsOnlyBetweenCharactersAndEscapes) {
  EXPECT_EQ(ce::internal::event_log_text(GetParam().text, GetParam().max_bytes), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventLogCut,
                         ::testing::Values(cut_case{"abcdef", 4, "abcd"},
                                           cut_case{"a\xC3\xA9", 2, "a"},
                                           cut_case{"a\xC3\xA9", 3, "a\xC3\xA9"},
                                           cut_case{"a\xF0\x9F\x98\x80", 4, "a"},
                                           cut_case{"a\nb", 2, "a"},
                                           cut_case{"a\nb", 3, "a\\n"},
                                           cut_case{"a\x01", 4, "a"},
                                           cut_case{"anything", 0, ""}));

}  // namespace
