/*
 * Matches UTF-16 names against patterns of '*' and '?' and compares the answer with a table. Two
 * further tests cover a pattern that is costly to backtrack and the check for whether a string
 * holds wildcards at all.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "tests/support/row_name.h"

namespace {

struct WildcardCase {
    const char* name;
    std::u16string pattern;
    std::u16string text;
    bool matches;
};

using test_support::PrintTo;

class WildcardTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, Matches) {
    EXPECT_EQ(platform::MatchesWildcard(GetParam().pattern, GetParam().text), GetParam().matches);
}

// A final ".*" also matches a name that ends before the dot, so "readme.*" takes "readme" but not
// "readmex", and "*.*" takes "README". '?' takes one character, even one of two UTF-16 units. In
// "*a*b" against "xaxxb" the stars take "x" and "xx"; with a "c" at the end no split works, since
// the pattern must cover the whole name. Case is folded for ASCII letters but not for U+00E9.
INSTANTIATE_TEST_SUITE_P(
    Table, WildcardTest,
    testing::Values(WildcardCase{"StarDotStarMatchesNameWithoutDot", u"*.*", u"README", true},
                    WildcardCase{"StarDotStarMatchesDotted", u"*.*", u"a.b.c", true},
                    WildcardCase{"StarDotStarMatchesDotFile", u"*.*", u".hidden", true},
                    WildcardCase{"StarMatchesAll", u"*", u"x", true},
                    WildcardCase{"QuestionIsOneCharacter", u"?.txt", u"a.txt", true},
                    WildcardCase{"QuestionIsNotZero", u"?.txt", u".txt", false},
                    WildcardCase{"QuestionIsNotTwo", u"?.txt", u"ab.txt", false},
                    WildcardCase{"QuestionTakesSurrogatePair", u"?", u"\U0001F600", true},
                    WildcardCase{"AsciiFolded", u"*.TXT", u"Readme.txt", true},
                    WildcardCase{"NonAsciiNotFolded", u"\u00E9", u"\u00C9", false},
                    WildcardCase{"ExtensionStarMatchesBareName", u"readme.*", u"readme", true},
                    WildcardCase{"ExtensionStarNeedsTheStem", u"readme.*", u"readmex", false},
                    WildcardCase{"Backtracks", u"*a*b", u"xaxxb", true},
                    WildcardCase{"BacktrackingStillFailsOnTail", u"*a*b", u"xaxxbc", false},
                    WildcardCase{"LiteralMismatch", u"abc", u"abd", false},
                    WildcardCase{"LiteralLongerPattern", u"abcd", u"abc", false},
                    WildcardCase{"DoubleStar", u"a**b", u"ab", true},
                    WildcardCase{"StarInMiddle", u"a*c", u"abcbc", true},
                    WildcardCase{"ChineseLiteral", u"\u4E2D*", u"\u4E2D\u6587.txt", true}),
    test_support::RowName());

// The name has no b, so the first pattern must fail. A matcher that tried every way to share out
// the a's among the stars would not finish in practical time. No time limit is checked here: such
// a matcher would show as a test that hangs.
TEST(WildcardTest, ManyStarsOnLongNameFinishAndFail) {
    const std::u16string name(2000, u'a');
    EXPECT_FALSE(platform::MatchesWildcard(u"*a*a*a*a*a*a*a*a*b", name));
    EXPECT_TRUE(platform::MatchesWildcard(u"*a*a*a*a*a*a*a*a", name));
}

TEST(WildcardTest, HasWildcards) {
    EXPECT_TRUE(platform::HasWildcards(u"*.*"));
    EXPECT_TRUE(platform::HasWildcards(u"a?"));
    EXPECT_FALSE(platform::HasWildcards(u"readme.txt"));
}

}  // namespace
