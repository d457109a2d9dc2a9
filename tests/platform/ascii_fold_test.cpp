/*
 * Checks case folding that touches ASCII letters alone, on UTF-16 text and on byte strings. One
 * table of text pairs drives two parameterized tests: the first compares the wide texts as they
 * stand, the second narrows them to bytes, so both overloads must reach the same verdict on a row.
 * Plain loops over all 256 one-byte values then check the single-character fold and the ASCII
 * test.
 */
#include "platform/ascii_fold.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

// Every text here is below U+0100, so its bytes are the same characters one byte each.
struct FoldCase {
    const char* name;
    std::u16string text;
    std::u16string other;
    bool equal;
    bool startsWith;  // `text` begins with `other`
};

using test_support::PrintTo;

// The cast keeps the low eight bits, so U+00E9 becomes the one byte 0xE9 and not its UTF-8 form. A
// text with U+4E2D would turn into 0x2D, a plain '-'.
std::string Bytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

class AsciiFoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(AsciiFoldTest, WideText) {
    const FoldCase& row = GetParam();
    EXPECT_EQ(platform::EqualsNoCaseAscii(row.text, row.other), row.equal);
    // Equality must hold both ways round; the prefix test is directional, so it is asked once.
    EXPECT_EQ(platform::EqualsNoCaseAscii(row.other, row.text), row.equal);
    EXPECT_EQ(platform::StartsWithNoCaseAscii(row.text, row.other), row.startsWith);
}

TEST_P(AsciiFoldTest, NameBytes) {
    const FoldCase& row = GetParam();
    const std::string text = Bytes(row.text);
    const std::string other = Bytes(row.other);
    EXPECT_EQ(platform::EqualsNoCaseAscii(text, other), row.equal);
    // The folded form is an index key: equal keys exactly for names that compare equal.
    EXPECT_EQ(platform::FoldedAscii(text) == platform::FoldedAscii(other), row.equal);
    EXPECT_EQ(platform::FoldedAscii(text).size(), text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AsciiFoldTest,
    testing::Values(FoldCase{"LettersFold", u"Readme.TXT", u"README.txt", true, true},
                    FoldCase{"WholeAlphabet", u"abcdefghijklmnopqrstuvwxyz",
                             u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, true},
                    // 0x40 '@' / 0x60 '`' and 0x5B '[' / 0x7B '{' are 32 apart like the letters.
                    FoldCase{"BacktickIsNotAt", u"`", u"@", false, false},
                    FoldCase{"BraceIsNotBracket", u"{", u"[", false, false},
                    FoldCase{"UnderscoreIsNotDel", u"_", u"\u007F", false, false},
                    FoldCase{"LatinOneDoesNotFold", u"\u00E9", u"\u00C9", false, false},
                    FoldCase{"PrefixFolds", u"Readme.txt", u"READ", false, true},
                    FoldCase{"LongerIsNoPrefix", u"READ", u"Readme.txt", false, false},
                    FoldCase{"EmptyPrefix", u"abc", u"", false, true},
                    FoldCase{"BothEmpty", u"", u"", true, true}),
    test_support::RowName());

TEST(AsciiFoldTest, FoldsOnlyLowerCaseLetters) {
    for (int c = 0; c < 0x100; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        // The fold goes to upper case: 'a' is 97 and gives 65, 'A'.
        EXPECT_EQ(platform::FoldAscii(static_cast<unsigned char>(c)), lower ? c - 32 : c) << c;
        EXPECT_EQ(platform::FoldAscii(static_cast<char16_t>(c)), lower ? c - 32 : c) << c;
    }
    EXPECT_EQ(platform::FoldAscii(u'\uFF41'), u'\uFF41');  // fullwidth a stays
}

TEST(AsciiFoldTest, IsAsciiOnlyBelow0x80) {
    for (int c = 0; c < 0x100; ++c) {
        // The tested character comes last, so the whole text has to be looked at; for c = 0 a real
        // NUL is appended and counts as ASCII.
        const std::string bytes = std::string("a\\") + static_cast<char>(c);
        const std::u16string units = u"a\\" + std::u16string(1, static_cast<char16_t>(c));
        EXPECT_EQ(platform::IsAscii(bytes), c < 0x80) << c;
        EXPECT_EQ(platform::IsAscii(units), c < 0x80) << c;
    }
    EXPECT_TRUE(platform::IsAscii(std::string_view()));
    // The low byte of U+4E2D is 0x2D, which is ASCII, so the full unit has to be tested.
    EXPECT_FALSE(platform::IsAscii(u"file\u4E2D.txt"));
}

}  // namespace
