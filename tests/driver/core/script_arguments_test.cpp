/*
 * Checks the helpers that turn a script line's argument into typed values: split words, 32-bit
 * integers, hex bytes, device paths and names with byte escapes. Most checks are table driven: a
 * row struct pairs an input with the expected result, a parameterised fixture feeds it to the
 * helper, and the row's name labels the case. An empty optional in a row means the helper must
 * refuse the input, which differs from returning an empty value. The name tests also pass their
 * result through the transcript's writers, tying both sides to one escape notation.
 */
#include "driver/core/script_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/core/transcript.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace driver {
namespace {

using test_support::PrintTo;
using Words = std::optional<std::vector<std::string>>;

// Copies the views into owning strings so they can be compared with a row's `words`. Refusal stays
// std::nullopt and does not become an empty vector, because a line with no words is a valid result
// when count is 0.
Words ToStrings(const std::optional<std::vector<std::string_view>>& words) {
    if (!words) {
        return std::nullopt;
    }
    return std::vector<std::string>(words->begin(), words->end());
}

struct WordsRow {
    const char* name;
    std::optional<std::string> argument;  // none: the line has no space at all
    std::size_t count;
    Words words;  // none: the line has another shape
};

class LineWordsTest : public testing::TestWithParam<WordsRow> {};

TEST_P(LineWordsTest, SplitsTheArgument) {
    const ScriptLine line{3, "find-nth", GetParam().argument};
    std::string error;
    // The shape text is the same for each row while count varies, so the expected message depends
    // on the line's name and this text, not on count. The line number 3 is not part of the message
    // either.
    const auto words = LineWords(line, GetParam().count, "N dirs|files PATTERN", error);
    EXPECT_EQ(ToStrings(words), GetParam().words);
    // Success must leave `error` untouched, and refusal must fill it.
    if (GetParam().words) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error, "expected: find-nth N dirs|files PATTERN");
    }
}

// At most count - 1 spaces split the argument, and the last word takes the rest. With count 3, "2
// files \My Documents\*.*" is cut at its first two spaces, so the space inside the folder name
// survives. An empty argument is still an argument: it is one empty word for count 1, but one too
// many for count 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LineWordsTest,
    testing::Values(WordsRow{"NoArgumentWanted", std::nullopt, 0, std::vector<std::string>{}},
                    WordsRow{"ArgumentWhereNoneIsWanted", "x", 0, std::nullopt},
                    WordsRow{"EmptyArgumentWhereNoneIsWanted", "", 0, std::nullopt},
                    WordsRow{"MissingArgument", std::nullopt, 1, std::nullopt},
                    WordsRow{"EmptyArgument", "", 1, std::vector<std::string>{""}},
                    WordsRow{"LastWordKeepsSpaces", "2 files \\My Documents\\*.*", 3,
                             std::vector<std::string>{"2", "files", "\\My Documents\\*.*"}},
                    WordsRow{"TooFewWords", "2 files", 3, std::nullopt},
                    // One space separates words, so a second one starts an empty word.
                    WordsRow{"DoubleSpaceMakesEmptyWord", "2  files x", 3,
                             std::vector<std::string>{"2", "", "files x"}}),
    test_support::RowName());

struct IntRow {
    const char* name;
    std::string word;
    std::optional<std::int32_t> value;
};

class ParseInt32Test : public testing::TestWithParam<IntRow> {};

TEST_P(ParseInt32Test, ReadsTheWholeWord) {
    EXPECT_EQ(ParseInt32(GetParam().word), GetParam().value);
}

// The word must be a number from its first character to its last, so "3x" and " 3" are refused
// instead of read as 3. A minus sign is accepted, a plus sign is not. 2147483647 is the largest
// 32-bit value; one more gives no value rather than wrapping or clamping.
INSTANTIATE_TEST_SUITE_P(Numbers, ParseInt32Test,
                         testing::Values(IntRow{"Positive", "57601", 57601}, IntRow{"Zero", "0", 0},
                                         IntRow{"Negative", "-1", -1},
                                         IntRow{"Empty", "", std::nullopt},
                                         IntRow{"TrailingText", "3x", std::nullopt},
                                         IntRow{"LeadingSpace", " 3", std::nullopt},
                                         IntRow{"PlusSign", "+3", std::nullopt},
                                         IntRow{"Largest", "2147483647", 2147483647},
                                         IntRow{"TooLarge", "2147483648", std::nullopt}),
                         test_support::RowName());

struct HexRow {
    const char* name;
    std::string text;
    // Empty text gives zero bytes, which is a success and not std::nullopt.
    std::optional<std::vector<unsigned char>> bytes;
};

class ParseHexTest : public testing::TestWithParam<HexRow> {};

TEST_P(ParseHexTest, ReadsBytePairs) {
    EXPECT_EQ(ParseHex(GetParam().text), GetParam().bytes);
}

using Bytes = std::vector<unsigned char>;

// Spaces may stand between pairs, in any number, but not within one: "41 D6  00" gives three bytes
// while "D 6" is refused. "D6D" leaves a digit without a partner, which refuses the whole text
// instead of returning the first byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHexTest,
    testing::Values(HexRow{"UpperCase", "D6D0CEC4", Bytes{0xD6, 0xD0, 0xCE, 0xC4}},
                    HexRow{"LowerCase", "a4e5", Bytes{0xA4, 0xE5}},
                    HexRow{"SpacesBetweenPairs", "41 D6  00", Bytes{0x41, 0xD6, 0x00}},
                    HexRow{"Empty", "", Bytes{}}, HexRow{"OddDigitCount", "D6D", std::nullopt},
                    HexRow{"SpaceInsidePair", "D 6", std::nullopt},
                    HexRow{"NotHex", "G0", std::nullopt}),
    test_support::RowName());

// Each byte takes exactly two digits, so 0x0F is written "0F"; without the leading zero the pairs
// could not be read back.
TEST(FormatHexTest, WritesUpperCasePairsWithoutSeparators) {
    const Bytes bytes{0x00, 0x0F, 0xA4, 0xFF};
    EXPECT_EQ(FormatHex(bytes), "000FA4FF");
    EXPECT_EQ(FormatHex(std::string_view("\xD6\xD0", 2)), "D6D0");
    EXPECT_EQ(FormatHex(Bytes{}), "");
}

TEST(FormatHexTest, ParsesBackWhatItWrites) {
    Bytes all(256);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    }
    EXPECT_EQ(ParseHex(FormatHex(all)), all);
}

TEST(DevicePathArgumentTest, HostPathsBecomeDevicePaths) {
    // Keep the documents overlay away from /tmp, whatever the user's settings say.
    const test_support::ScopedEnv documents("DUNMERE_MY_DOCUMENTS", "/nonexistent-documents");
    // A host path outside the documents folder only has its slashes turned into backslashes. Below
    // that folder, the host prefix is replaced by \My Documents.
    EXPECT_EQ(DevicePathArgument("/tmp/a b/x.zip"), u"\\tmp\\a b\\x.zip");
    EXPECT_EQ(DevicePathArgument("/nonexistent-documents/a.zip"), u"\\My Documents\\a.zip");
}

// None of these inputs starts with a slash, so backslashes and relative forms stay as they are.
// The text is still decoded from UTF-8: three bytes become the single unit U+4E2D.
TEST(DevicePathArgumentTest, OtherPathsAreTakenAsWritten) {
    EXPECT_EQ(DevicePathArgument("\\My Documents\\a.zip"), u"\\My Documents\\a.zip");
    EXPECT_EQ(DevicePathArgument("Temp\\x"), u"Temp\\x");
    EXPECT_EQ(DevicePathArgument("\xE4\xB8\xAD.txt"), u"\u4E2D.txt");
    EXPECT_EQ(DevicePathArgument(""), u"");
}

struct NameTextRow {
    const char* name;
    std::string text;
    std::u16string wide;
    std::string transcript;  // how the transcript writes `wide` back
};

class NameTextTest : public testing::TestWithParam<NameTextRow> {};

// A name argument reads \xHH as the byte escape the transcript writes, and writing the result
// back into the transcript gives the argument again.
TEST_P(NameTextTest, ReadsByteEscapes) {
    EXPECT_EQ(NameText(GetParam().text), GetParam().wide);
    EXPECT_EQ(NamePathArgument(GetParam().text), GetParam().wide);
    // The hex digits come back in upper case, so a lower-case argument returns with the same
    // meaning but not the same spelling.
    EXPECT_EQ(EscapeField(TranscriptText(GetParam().wide)), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NameTextTest,
    testing::Values(NameTextRow{"Plain", "a.txt", u"a.txt", "a.txt"},
                    NameTextRow{"HighByte", "caf\\xE9.txt", u"caf\xDCE9.txt", "caf\\xE9.txt"},
                    NameTextRow{"LowerCaseHex", "\\xe9\\x80", u"\xDCE9\xDC80", "\\xE9\\x80"},
                    NameTextRow{"BackslashByte", "\\xA5\\x5C", u"\xDCA5\xDC5C", "\\xA5\\x5C"},
                    NameTextRow{"BesideCharacters", "\xE4\xB8\xAD\\xFF", u"\u4E2D\xDCFF",
                                "\xE4\xB8\xAD\\xFF"},
                    // Only a byte that no character takes is escaped: \x41 is the text itself,
                    // and so is a path's folder that merely starts with x.
                    NameTextRow{"AsciiIsNoEscape", "\\x41", u"\\x41", "\\\\x41"},
                    NameTextRow{"FolderNamedX", "Temp\\xyz", u"Temp\\xyz", "Temp\\\\xyz"},
                    NameTextRow{"CutShort", "a\\xE", u"a\\xE", "a\\\\xE"}),
    test_support::RowName());

}  // namespace
}  // namespace driver
