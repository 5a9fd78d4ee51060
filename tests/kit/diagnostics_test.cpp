// Assertions and traces of debug builds: reported with the expanded expression, and the code runs on.
#include <atlbase.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

namespace {

// A macro, so that the report shows whether the expression was expanded: the text must read 3 < 2,
// not the macro's name.
#define KIT_TEST_LIMIT 3

TEST(Diagnostics, AssertionReportsTheExpandedExpressionAndExecutionGoesOn) {
  ce_testing::debug_capture capture;
  int reached = 0;
  ATLASSERT(KIT_TEST_LIMIT < 2);
  ATLASSERT(FALSE);
  // This one holds and adds no line, so the three assertions give two reports.
  ATLASSERT(KIT_TEST_LIMIT > 2);
  reached = 1;
  EXPECT_EQ(1, reached);
#ifdef _DEBUG
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("diagnostics_test.cpp("));
  EXPECT_NE(std::string::npos, lines[0].find("Assertion failed: 3 < 2"));
  EXPECT_NE(std::string::npos, lines[1].find("Assertion failed: 0"));
#else
  EXPECT_TRUE(capture.lines().empty());
#endif
}

TEST(Diagnostics, VerifyEvaluatesItsExpressionInEveryBuild) {
  ce_testing::debug_capture capture;
  int calls = 0;
  // The increment has to run even where assertions are compiled out, and exactly once: a second
  // evaluation would make calls 2.
  ATLVERIFY(++calls == 1);
  EXPECT_EQ(1, calls);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(Diagnostics, TracesOfLevelZeroAreWrittenFormatted) {
  ce_testing::debug_capture capture;
  ATLTRACE2(atlTraceWindowing, 0, "map %i\n", 7);
  // Level 1 lies above the level that is written by default, so this text must be missing from the
  // capture.
  ATLTRACE2(atlTraceUI, 1, "too detailed\n");
  ATLTRACE("plain\n");
#ifdef _DEBUG
  EXPECT_EQ("map 7\nplain\n", capture.text());
#else
  EXPECT_EQ("", capture.text());
#endif
}

}  // namespace
