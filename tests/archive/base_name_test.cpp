// The byte rules that address entries: an entry name's base name, a request's base name, and
// the comparison that folds only ASCII letters.

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <optional>
#include <string>

#include "archive/compare_no_case.h"
#include "archive/entry_base_name.h"

namespace {

struct BaseNameRow {
    // Becomes the suffix of the generated test's name, so it must be unique within its table and
    // hold only letters, digits or underscores.
    const char* name;
    std::string entryName;
    std::optional<std::string> base;  // none: skipped as a folder or an empty name
};

// GoogleTest finds this overload through the row's type and prints the short name in its messages
// instead of dumping the row's bytes.
void PrintTo(const BaseNameRow& row, std::ostream* out) {
    *out << row.name;
}

class EntryBaseNameTest : public testing::TestWithParam<BaseNameRow> {};

TEST_P(EntryBaseNameTest, Rule) {
    // Zero-filled, so whatever follows the copied name terminates it. The copy below checks no
    // bounds: a row's entry name may have at most 259 bytes, which leaves one for the NUL.
    std::array<char, 260> buffer{};
    std::copy(GetParam().entryName.begin(), GetParam().entryName.end(), buffer.begin());
    const auto base = BaseNameOfEntryName(buffer);
    // This has to be an ASSERT: it ends the test on a mismatch, so the expected base is never
    // dereferenced below when the row holds none.
    ASSERT_EQ(base.has_value(), GetParam().base.has_value());
    if (base) {
        EXPECT_EQ(std::string(*base), *GetParam().base);
        // The base name is terminated where it stands, so it can be passed on as a C string.
        EXPECT_EQ(base->data()[base->size()], '\0');
    }
}

// The last slash or backslash decides: "docs\sub/readme.txt" leaves "readme.txt", while "C:a.txt"
// has neither and stays whole. Nothing after the separator means none. Bytes are taken singly, so
// the 5c that ends the double-byte character 95 5c still counts as a backslash, and 95 5c 82 be
// ".txt" leaves 82 be ".txt". When adding rows, note that a hex escape swallows any hex digit that
// follows it; here the dot ends it.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryBaseNameTest,
    testing::Values(BaseNameRow{"Plain", "readme.txt", "readme.txt"},
                    BaseNameRow{"Slashes", "docs/sub/readme.txt", "readme.txt"},
                    BaseNameRow{"Backslashes", "docs\\sub\\readme.txt", "readme.txt"},
                    BaseNameRow{"Mixed", "docs\\sub/readme.txt", "readme.txt"},
                    BaseNameRow{"Empty", "", std::nullopt},
                    BaseNameRow{"FolderSlash", "docs/", std::nullopt},
                    BaseNameRow{"FolderBackslash", "docs\\", std::nullopt},
                    BaseNameRow{"RootOnly", "/", std::nullopt},
                    BaseNameRow{"DrivePrefix", "C:\\work\\a.txt", "a.txt"},
                    BaseNameRow{"DrivePrefixSlash", "C:/work/a.txt", "a.txt"},
                    BaseNameRow{"DriveOnlyPrefix", "C:\\a.txt", "a.txt"},
                    BaseNameRow{"DriveRelativeKeepsItsName", "C:a.txt", "C:a.txt"},
                    BaseNameRow{"FirstByteNotExamined", "7:\\a.txt", "a.txt"},
                    BaseNameRow{"ServerName", "\\\\server\\x.txt", "x.txt"},
                    BaseNameRow{"LeadingBackslashes", "\\\\\\x.txt", "x.txt"},
                    BaseNameRow{"TrailByte5CAtEnd", "\x95\x5c", std::nullopt},
                    BaseNameRow{"TrailByte5CInside", "\x95\x5c\x82\xbe.txt", "\x82\xbe.txt"},
                    BaseNameRow{"GbkWithoutSeparator", "\xc4\xe3\xba\xc3.txt",
                                "\xc4\xe3\xba\xc3.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// All 260 bytes are 'a', so no NUL marks an end. The expected answer is none, not a base name of
// 260 bytes.
TEST(EntryBaseName, UnterminatedBufferIsNotReadPastItsEnd) {
    std::array<char, 260> buffer;
    buffer.fill('a');
    EXPECT_EQ(BaseNameOfEntryName(buffer), std::nullopt);
}

struct RequestRow {
    const char* name;
    std::string request;
    std::string base;
};

void PrintTo(const RequestRow& row, std::ostream* out) {
    *out << row.name;
}

class RequestBaseNameTest : public testing::TestWithParam<RequestRow> {};

TEST_P(RequestBaseNameTest, Rule) {
    EXPECT_EQ(std::string(RequestBaseName(GetParam().request.c_str())), GetParam().base);
}

// Requests follow a narrower rule than entry names: only a backslash separates, so
// "docs/readme.txt" stays whole here but gives "readme.txt" as an entry name. A trailing backslash
// gives an empty string, not a missing value.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestBaseNameTest,
    testing::Values(RequestRow{"BareName", "readme.txt", "readme.txt"},
                    RequestRow{"WholePath", "\\Temp\\readme.txt", "readme.txt"},
                    RequestRow{"SlashIsNoSeparator", "docs/readme.txt", "docs/readme.txt"},
                    RequestRow{"DriveIsKept", "C:readme.txt", "C:readme.txt"},
                    RequestRow{"TrailingBackslash", "dir\\", ""},
                    RequestRow{"TrailByte5C", "\x95\x5c\x82\xbe", "\x82\xbe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompareRow {
    const char* name;
    const char* left;
    const char* right;
    int sign;  // -1, 0 or 1
};

void PrintTo(const CompareRow& row, std::ostream* out) {
    *out << row.name;
}

class CompareNoCaseTest : public testing::TestWithParam<CompareRow> {};

TEST_P(CompareNoCaseTest, Result) {
    const int result = CompareNoCase(GetParam().left, GetParam().right);
    // Only the sign is checked, since the size of the difference is no part of the rule: 32
    // becomes 1 - 0 = 1 and -3 becomes 0 - 1 = -1. The raw result is printed on failure.
    EXPECT_EQ((result > 0) - (result < 0), GetParam().sign) << result;
}

// '[' (5b) and '{' (7b) differ by 20 hex, just as 'A' and 'a' do, so folding by that bit alone
// would wrongly make them equal; c4 and e4 guard the same point above ASCII. 80 against 'a' (61)
// must give 1, where signed chars would compare -128 with 97 and give -1. "read" is less than
// "readme" because its end meets the 'm'.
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
                    CompareRow{"DoubleByteEqual", "\xc4\xe3", "\xc4\xe3", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
