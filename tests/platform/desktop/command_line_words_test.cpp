/*
 * Feeds a command line to CommandLineWords and compares the returned list of words with the one
 * expected. The rows go from plain blank separation to the ways quotes and backslashes combine. A
 * row needs no set-up and shares no state with another, so a new rule can be covered by adding a
 * row.
 */
#include "platform/desktop/command_line_words.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace desktop_test {
namespace {

using platform::desktop::CommandLineWords;

struct WordsRow {
    const char* name;
    std::string line;
    std::vector<std::string> words;
};

using test_support::PrintTo;

class CommandLineWordsTest : public testing::TestWithParam<WordsRow> {};

TEST_P(CommandLineWordsTest, SplitsLikeTheDesktopRuntime) {
    EXPECT_EQ(CommandLineWords(GetParam().line), GetParam().words);
}

using Words = std::vector<std::string>;

// A quote after an even run of backslashes still opens or closes quoting, and the run is halved:
// "a\\" gives a\. After an odd run the quote is literal: a\\\"b gives a\"b.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineWordsTest,
    testing::Values(WordsRow{"InstallDescription", ".\\unzip.ini", Words{".\\unzip.ini"}},
                    WordsRow{"Empty", "", Words{}}, WordsRow{"OnlyBlanks", " \t ", Words{}},
                    WordsRow{"BlanksSeparate", "  a\tb   c ", Words{"a", "b", "c"}},
                    WordsRow{"QuotesGroupBlanks", "\"C:\\Program Files\\x.ini\" -v",
                             Words{"C:\\Program Files\\x.ini", "-v"}},
                    WordsRow{"QuotesInsideAWord", "a\"b c\"d", Words{"ab cd"}},
                    WordsRow{"EmptyQuotedWord", "\"\" x", Words{"", "x"}},
                    WordsRow{"EscapedQuote", "a\\\"b", Words{"a\"b"}},
                    WordsRow{"EvenBackslashesBeforeQuote", "\"a\\\\\" b", Words{"a\\", "b"}},
                    WordsRow{"OddBackslashesBeforeQuote", "a\\\\\\\"b", Words{"a\\\"b"}},
                    WordsRow{"BackslashesElsewhereLiteral", "a\\\\b\\", Words{"a\\\\b\\"}},
                    WordsRow{"DoubledQuoteInsideQuotes", "\"a\"\"b\"", Words{"a\"b"}},
                    WordsRow{"UnclosedQuoteRunsToTheEnd", "\"a b", Words{"a b"}}),
    test_support::RowName());

}  // namespace
}  // namespace desktop_test
