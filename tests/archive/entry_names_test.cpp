// The byte rules that address entries: an entry name's base name, a request's base name, and
// the comparison that folds only ASCII letters.

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/entry_names.h"
#include "tests/support/row_name.h"

namespace {

struct BaseNameRow {
    const char* name;
    std::string entryName;
    std::optional<std::string> base;  // none: skipped as a folder or an empty name
    std::uint32_t codePage = 936;     // the name code page
};

using test_support::PrintTo;

class EntryBaseNameTest : public testing::TestWithParam<BaseNameRow> {};

TEST_P(EntryBaseNameTest, Rule) {
    std::vector<char> buffer(GetParam().entryName.begin(), GetParam().entryName.end());
    buffer.push_back('\0');
    const auto base = archive::BaseNameOfEntryName(buffer, GetParam().codePage);
    ASSERT_EQ(base.has_value(), GetParam().base.has_value());
    if (base) {
        EXPECT_EQ(std::string(*base), *GetParam().base);
        // The base name is terminated where it stands, so it can be passed on as a C string.
        EXPECT_EQ(base->data()[base->size()], '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryBaseNameTest,
    testing::Values(
        BaseNameRow{"Plain", "readme.txt", "readme.txt"},
        BaseNameRow{"Slashes", "docs/sub/readme.txt", "readme.txt"},
        BaseNameRow{"Backslashes", "docs\\sub\\readme.txt", "readme.txt"},
        BaseNameRow{"Mixed", "docs\\sub/readme.txt", "readme.txt"},
        BaseNameRow{"Empty", "", std::nullopt}, BaseNameRow{"FolderSlash", "docs/", std::nullopt},
        BaseNameRow{"FolderBackslash", "docs\\", std::nullopt},
        BaseNameRow{"RootOnly", "/", std::nullopt},
        BaseNameRow{"DrivePrefix", "C:\\work\\a.txt", "a.txt"},
        BaseNameRow{"DrivePrefixSlash", "C:/work/a.txt", "a.txt"},
        BaseNameRow{"DriveOnlyPrefix", "C:\\a.txt", "a.txt"},
        BaseNameRow{"DriveRelativeKeepsItsName", "C:a.txt", "C:a.txt"},
        BaseNameRow{"FirstByteNotExamined", "7:\\a.txt", "a.txt"},
        BaseNameRow{"ServerName", "\\\\server\\x.txt", "x.txt"},
        BaseNameRow{"LeadingBackslashes", "\\\\\\x.txt", "x.txt"},
        // Two-byte characters are whole: a trail byte 0x5C is no separator.
        BaseNameRow{"TrailByte5CAtEndIsNoFolder", "\x95\x5c", "\x95\x5c"},
        BaseNameRow{"TrailByte5CInside", "d/\x95\x5c\x82\xbe.txt", "\x95\x5c\x82\xbe.txt"},
        // Big5 "許功蓋.txt": each character ends in 0x5C.
        BaseNameRow{"Big5TrailBytes5C", "docs\\\xb3\x5c\xa5\x5c\xbb\x5c.txt",
                    "\xb3\x5c\xa5\x5c\xbb\x5c.txt", 950},
        // A lone lead byte before '\' does not take it: it is no trail byte there.
        BaseNameRow{"LeadByteBeforeAsciiSeparator", "\x81\x30\\a.txt", "a.txt"},
        // In UTF-8 no byte below 0x80 belongs to another character.
        BaseNameRow{"Utf8", "d/\xe4\xb8\xad.txt", "\xe4\xb8\xad.txt", 65001},
        BaseNameRow{"Utf8After5CLead", "\x95\\x.txt", "x.txt", 65001},
        BaseNameRow{"GbkWithoutSeparator", "\xc4\xe3\xba\xc3.txt", "\xc4\xe3\xba\xc3.txt"},
        // Base names walks skip, as they skip folders.
        BaseNameRow{"DotBaseName", "a/.", std::nullopt},
        BaseNameRow{"DotDotBaseName", "a/..", std::nullopt},
        BaseNameRow{"DotDotAlone", "..", std::nullopt}, BaseNameRow{"DotsInAName", "a/..b", "..b"},
        BaseNameRow{"EmptyAfterDrive", "C:\\", std::nullopt},
        // The whole name counts: a deep path keeps its base name, however long.
        BaseNameRow{"DeepPath", std::string(1000, 'p') + "/short.txt", "short.txt"},
        BaseNameRow{"BaseName259Bytes", "d/" + std::string(259, 'b'), std::string(259, 'b')},
        BaseNameRow{"BaseName260BytesIsSkipped", "d/" + std::string(260, 'b'), std::nullopt}),
    test_support::RowName());

TEST(EntryBaseName, UnterminatedBufferIsNotReadPastItsEnd) {
    std::array<char, 260> buffer;
    buffer.fill('a');
    EXPECT_EQ(archive::BaseNameOfEntryName(buffer), std::nullopt);
}

struct RequestRow {
    const char* name;
    std::string request;
    std::string base;
};

class RequestBaseNameTest : public testing::TestWithParam<RequestRow> {};

TEST_P(RequestBaseNameTest, Rule) {
    EXPECT_EQ(std::string(archive::RequestBaseName(GetParam().request, 936)), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestBaseNameTest,
    testing::Values(RequestRow{"BareName", "readme.txt", "readme.txt"},
                    RequestRow{"WholePath", "\\Temp\\readme.txt", "readme.txt"},
                    RequestRow{"SlashIsNoSeparator", "docs/readme.txt", "docs/readme.txt"},
                    RequestRow{"DriveIsKept", "C:readme.txt", "C:readme.txt"},
                    RequestRow{"TrailingBackslash", "dir\\", ""},
                    RequestRow{"TrailByte5CIsNoSeparator", "\\T\\\x95\x5c\x82\xbe",
                               "\x95\x5c\x82\xbe"}),
    test_support::RowName());

struct CompareRow {
    const char* name;
    const char* left;
    const char* right;
    int sign;                      // -1, 0 or 1
    std::uint32_t codePage = 936;  // the name code page
};

class CompareNoCaseTest : public testing::TestWithParam<CompareRow> {};

TEST_P(CompareNoCaseTest, Result) {
    const int result =
        archive::CompareNoCase(GetParam().left, GetParam().right, GetParam().codePage);
    EXPECT_EQ((result > 0) - (result < 0), GetParam().sign) << result;
    // The listing's index keys on the folded form, which must agree with the comparison.
    EXPECT_EQ(archive::FoldedName(GetParam().left, GetParam().codePage) ==
                  archive::FoldedName(GetParam().right, GetParam().codePage),
              result == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareNoCaseTest,
    testing::Values(CompareRow{"Equal", "readme.txt", "readme.txt", 0},
                    CompareRow{"AsciiCaseFolds", "Readme.TXT", "README.txt", 0},
                    CompareRow{"Differs", "a.txt", "b.txt", -1},
                    CompareRow{"DiffersAfterFolding", "b.txt", "A.txt", 1},
                    CompareRow{"ShorterIsLess", "read", "readme", -1},
                    CompareRow{"LongerIsGreater", "readme", "read", 1},
                    CompareRow{"BothEmpty", "", "", 0},
                    // Only a to z fold: '[' and '{' stay apart, as do Latin-1 letters.
                    CompareRow{"BracketsDoNotFold", "[", "{", -1},
                    CompareRow{"HighBytesDoNotFold", "\xe4", "\xc4", 1},
                    CompareRow{"HighBytesCompareUnsigned", "\x80", "a", 1},
                    CompareRow{"DoubleByteEqual", "\xc4\xe3", "\xc4\xe3", 0},
                    // A trail byte that is an ASCII letter is part of its character and never
                    // folds: GBK 81 61 and 81 41 are two different characters.
                    CompareRow{"TrailLetterDoesNotFold", "\x81\x61", "\x81\x41", 1},
                    CompareRow{"Big5TrailLetterDoesNotFold", "\xa4\x61.txt", "\xa4\x41.TXT", 1,
                               950},
                    CompareRow{"LetterAfterTwoByteCharacterFolds",
                               "\x81\x61"
                               "a",
                               "\x81\x61"
                               "A",
                               0},
                    CompareRow{"Utf8LettersFold",
                               "\xe4\xb8\xad"
                               "a",
                               "\xe4\xb8\xad"
                               "A",
                               0, 65001}),
    test_support::RowName());

}  // namespace
