/*
 * Checks the sign CompareListText gives for pairs of UTF-16 texts: negative for a pair in order,
 * positive with the arguments swapped, zero for equal texts, two empty ones included.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

#include "framework/list_order.h"

namespace {

using framework::CompareListText;

struct OrderRow {
    const char* name;
    std::u16string before;
    std::u16string after;
};

using test_support::PrintTo;

class ListOrderTest : public ::testing::TestWithParam<OrderRow> {};

// Each row's `before` sorts strictly before its `after`, and the order is antisymmetric.
TEST_P(ListOrderTest, SortsBefore) {
    const OrderRow& row = GetParam();
    EXPECT_LT(CompareListText(row.before, row.after), 0);
    EXPECT_GT(CompareListText(row.after, row.before), 0);
}

// Letters compare in upper case, so zeta counts as ZETA and precedes the underscore: Z is 0x5A, _
// is 0x5F. README.TXT and Readme.txt fold alike, so the raw text decides, E (0x45) before e
// (0x65). U+20000 starts with the UTF-16 unit 0xD840, so comparing bare units would wrongly put it
// before U+E000.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListOrderTest,
    ::testing::Values(OrderRow{"LettersIgnoreCase", u"apple.txt", u"Banana.txt"},
                      OrderRow{"UpperFoldPutsUnderscoreAfterLetters", u"zeta", u"_alpha"},
                      OrderRow{"DigitsBeforeLetters", u"9.txt", u"a.txt"},
                      OrderRow{"PrefixFirst", u"read", u"README.txt"},
                      OrderRow{"SameFoldedUpperFirst", u"README.TXT", u"Readme.txt"},
                      OrderRow{"ChineseAfterAscii", u"zz.txt", u"\u4E2D\u6587.txt"},
                      OrderRow{"BmpPrivateUseBeforeSupplementary", u"\uE000", u"\U00020000"},
                      OrderRow{"FullwidthBeforeSupplementary", u"\uFF21", u"\U0001F600"}),
    test_support::RowName());

TEST(ListOrder, EqualTextsCompareEqual) {
    EXPECT_EQ(CompareListText(u"same.zip", u"same.zip"), 0);
    EXPECT_EQ(CompareListText(u"", u""), 0);
}

}  // namespace
