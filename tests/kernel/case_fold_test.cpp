#include <ce_internal/case_fold.h>

#include <gtest/gtest.h>

namespace {

struct fold_case_row {
  const char16_t* a;
  const char16_t* b;
  bool equal;
};

class case_fold : public ::testing::TestWithParam<fold_case_row> {};

TEST_P(case_fold, compares_names_without_regard_to_case) {
  const auto& row = GetParam();
  EXPECT_EQ(ce::internal::equal_ignoring_case(row.a, row.b), row.equal) << "row " << row.a[0];
  EXPECT_EQ(ce::internal::compare_ignoring_case(row.a, row.b) == 0, row.equal);
}

INSTANTIATE_TEST_SUITE_P(
    table, case_fold,
    ::testing::Values(fold_case_row{u"Foo.exe", u"FOO.EXE", true},
                      fold_case_row{u"\u00E9t\u00E9.exe", u"\u00C9T\u00C9.EXE", true},      // Latin-1
                      fold_case_row{u"\u0394\u03B5\u03BB\u03C4\u03B1", u"\u03B4\u0395\u039B\u03A4\u0391", true},  // Greek
                      fold_case_row{u"\u0436\u0443\u043A", u"\u0416\u0423\u041A", true},    // Cyrillic
                      fold_case_row{u"\u212A", u"k", true},                                 // Kelvin sign
                      fold_case_row{u"\u1E9E", u"\u00DF", true},                            // capital sharp s
                      fold_case_row{u"\u00DF", u"ss", false},                               // one unit never two
                      fold_case_row{u"a.exe", u"a.ex", false},
                      fold_case_row{u"\xD83D\xDE00", u"\xD83D\xDE01", false}));             // surrogates exact

TEST(case_fold_unit, leaves_characters_without_a_folding_alone) {
  EXPECT_EQ(ce::internal::fold_unit(u'1'), u'1');
  EXPECT_EQ(ce::internal::fold_unit(u'\u4E2D'), u'\u4E2D');
  EXPECT_EQ(ce::internal::fold_unit(u'\xD800'), u'\xD800');
  EXPECT_EQ(ce::internal::fold_case(u"AbC\u00C0"), u"abc\u00E0");
}

}  // namespace
