#include "encoding/wide_name_to_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bounded_string.h"
#include "platform/settings.h"
#include "tests/support/row_name.h"
#include "tests/support/text_dump.h"

namespace {

using test_support::HexBytes;

struct NameCase {
    const char* name;
    std::u16string wide;
    std::string expected;  // the bytes before the terminator
};

// Rows print as their names in test output.
using test_support::PrintTo;

class WideNameToBytesTest : public testing::TestWithParam<NameCase> {};

TEST_P(WideNameToBytesTest, KeepsTheFirstCodePageWithTheFaithfulCount) {
    const NameCase& row = GetParam();
    platform::NameBytes dest{};
    encoding::WideNameToBytes(dest.data(), row.wide.c_str(),
                              static_cast<std::int32_t>(dest.size()));
    EXPECT_EQ(HexBytes(std::string(platform::BoundedView(dest))), HexBytes(row.expected));
}

std::u16string Repeat(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

std::string RepeatBytes(std::string_view bytes, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += bytes;
    }
    return out;
}

// Byte fixtures from ICU's windows-936-2000 and windows-950-2000 tables: U+4E2D U+6587 is
// D6 D0 CE C4 in GBK and A4 A4 A4 E5 in Big5; U+2027 (hyphenation point) is A1 45 in Big5 and
// absent from GBK; U+0E01 (Thai ko kai) is in neither; U+00B0 is A1 E3 in GBK and A2 58 in
// Big5; U+00E9 is A8 A6 in GBK and absent from Big5.
const NameCase kNameCases[] = {
    {"AsciiName", u"readme.txt", "readme.txt"},
    {"GbkHanzi", u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
    {"GbkHanziWithExtension", u"\u4E2D\u6587.txt", "\xD6\xD0\xCE\xC4.txt"},
    {"Big5OnlyCharacterGoesTo950", u"\u4E2D\u2027\u6587", "\xA4\xA4\xA1\x45\xA4\xE5"},
    {"InNeitherGoesToCp1", u"a\u0E01", "a\xE0\xB8\x81"},
    // A conversion is accepted when it is faithful, whatever its byte count: GBK writes the
    // degree sign and e-acute as two bytes each.
    {"LatinInGbkIsFaithful", u"\u00B0C", "\xA1\xE3\x43"},
    {"AccentedLatinInGbk", u"caf\u00E9", "caf\xA8\xA6"},
    // GBK writes '?' for Thai and two bytes for the degree sign: the count of a faithful
    // conversion by chance, but a substitute is never accepted.
    {"SubstituteIsNeverAccepted", u"\u0E01\u00B0", "\xE0\xB8\x81\xC2\xB0"},
    // Code points that stand for single bytes go back to those bytes.
    {"ByteEscapesBecomeTheirBytes",
     u"\xDC81"
     u"0.txt",
     "\x81"
     "0.txt"},
    {"EscapedBackslashIsNoSeparator", u"\xDC95\xDC5C", "\x95\x5c"},
    {"EmptyName", u"", ""},
    {"LongestName", Repeat(u'\u4E2D', 259), RepeatBytes("\xD6\xD0", 259)},
    {"WorkspacePath", u"\\Program Files\\Dunmere\\Temp", "\\Program Files\\Dunmere\\Temp"},
};

INSTANTIATE_TEST_SUITE_P(Rows, WideNameToBytesTest, testing::ValuesIn(kNameCases),
                         test_support::RowName());

struct AnsiRow {
    const char* name;
    std::uint32_t ansiCodePage;
    std::u16string wide;
    std::string expected;
};

// The ANSI code page is the open archive's name code page; it is tried first.
class WideNameToBytesAnsiTest : public testing::TestWithParam<AnsiRow> {
  protected:
    ~WideNameToBytesAnsiTest() override { platform::FollowNameCodePage(936); }
};

TEST_P(WideNameToBytesAnsiTest, TriesTheAnsiCodePageFirst) {
    platform::FollowNameCodePage(GetParam().ansiCodePage);
    platform::NameBytes dest{};
    encoding::WideNameToBytes(dest.data(), GetParam().wide.c_str(),
                              static_cast<std::int32_t>(dest.size()));
    EXPECT_EQ(HexBytes(std::string(platform::BoundedView(dest))), HexBytes(GetParam().expected));
}

// U+7B80 (simplified "jian") is BC F2 in GBK and absent from Big5.
INSTANTIATE_TEST_SUITE_P(
    Rows, WideNameToBytesAnsiTest,
    testing::Values(AnsiRow{"Big5First", 950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
                    AnsiRow{"GbkWhenBig5LacksIt", 950, u"\u7B80", "\xBC\xF2"},
                    AnsiRow{"GbkFirst", 936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
                    AnsiRow{"Utf8", 65001, u"\u4E2D\u00E9", "\xE4\xB8\xAD\xC3\xA9"},
                    AnsiRow{"Utf8Escapes", 65001, u"a\xDCFF", "a\xFF"},
                    // Big5 "許" is B3 5C: its trail byte is no separator when read back.
                    AnsiRow{"Big5Trail5C", 950, u"\u8A31.txt", "\xB3\x5C.txt"}),
    test_support::RowName());

// Names of ASCII characters, every one of them in turn, against the converter's own faithful
// bytes in each name code page, which the first attempt keeps.
class WideNameToBytesAsciiTest : public testing::TestWithParam<std::uint32_t> {
  protected:
    ~WideNameToBytesAsciiTest() override { platform::FollowNameCodePage(936); }
};

TEST_P(WideNameToBytesAsciiTest, WritesWhatTheConverterWrites) {
    platform::FollowNameCodePage(GetParam());
    std::u16string every;
    for (char16_t unit = 1; unit < 0x80; ++unit) {
        every.push_back(unit);
    }
    std::vector<std::u16string> names = {every};
    for (char16_t unit = 1; unit < 0x80; ++unit) {
        names.push_back(u"a" + std::u16string(1, unit) + u"z");
    }
    for (const std::u16string& name : names) {
        std::string bytes;
        ASSERT_TRUE(encoding::WideToNameBytes(name, GetParam(), bytes));
        ASSERT_EQ(encoding::NameBytesToWide(bytes, GetParam()), name);
        platform::NameBytes dest{};
        encoding::WideNameToBytes(dest.data(), name.c_str(),
                                  static_cast<std::int32_t>(dest.size()));
        EXPECT_EQ(HexBytes(std::string(platform::BoundedView(dest))), HexBytes(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, WideNameToBytesAsciiTest, testing::Values(936, 950, 65001));

TEST(WideNameToBytes, AsciiNameThatDoesNotFitIsCut) {
    std::array<char, 12> buffer;
    buffer.fill('#');
    encoding::WideNameToBytes(buffer.data(), u"readme.txt", 5);
    EXPECT_STREQ(buffer.data(), "read");
    for (std::size_t i = 5; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i << " was written";
    }
}

TEST(WideNameToBytes, NeverWritesPastTheCapacity) {
    // Five bytes hold two of the three characters and a terminator in GBK and Big5, and one
    // in UTF-8: every attempt is cut, the Chinese ones fail the count, and code page 1's cut
    // result stands, terminated within the capacity.
    std::array<char, 12> buffer;
    buffer.fill('#');
    encoding::WideNameToBytes(buffer.data(), u"\u4E2D\u6587\u4E2D", 5);
    EXPECT_EQ(HexBytes(buffer.data()), HexBytes("\xE4\xB8\xAD"));
    for (std::size_t i = 5; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i << " was written";
    }
}

}  // namespace
