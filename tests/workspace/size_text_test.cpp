/*
 * Formats byte counts as short texts and compares each with its expected text, then checks that
 * the rest of the buffer was zeroed.
 */
#include "workspace/size_text.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct SizeCase {
    const char* name;
    std::uint64_t size;
    std::u16string text;
};

// Names the row in test output instead of dumping its bytes.
using test_support::PrintTo;

class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatSizeTest, WritesTheShortSizeText) {
    std::array<char16_t, workspace::kSizeTextChars> buffer;
    buffer.fill(u'#');  // stale text that must not survive
    workspace::FormatSize(buffer.data(), GetParam().size);
    EXPECT_EQ(std::u16string(buffer.data()), GetParam().text);
    // Starts at the terminator: the string comparison stops at the first null, so only this loop
    // catches '#' left behind it.
    for (std::size_t i = GetParam().text.size(); i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], u'\0') << "position " << i;
    }
}

// A unit gives way only above 1024 of it, and fractions are dropped: 1024 stays "1024b", while
// 1025 and 2047 both give "1k". Megabytes are the largest unit, so 5368709120 gives "5120m".
INSTANTIATE_TEST_SUITE_P(
    Sizes, FormatSizeTest,
    ::testing::Values(
        SizeCase{"Zero", 0, u"0b"}, SizeCase{"OneByte", 1, u"1b"},
        SizeCase{"ExactlyOneKiB", 1024, u"1024b"}, SizeCase{"JustAboveOneKiB", 1025, u"1k"},
        SizeCase{"BelowTwoKiB", 2047, u"1k"}, SizeCase{"TwoKiB", 2048, u"2k"},
        SizeCase{"ExactlyOneMiB", 1048576, u"1024k"}, SizeCase{"JustAboveOneMiB", 1048577, u"1m"},
        SizeCase{"Largest32Bit", 4294967295u, u"4095m"}, SizeCase{"FiveGiB", 5368709120u, u"5120m"},
        SizeCase{"Largest", 18446744073709551615u, u"17592186044415m"}),
    test_support::RowName());

}  // namespace
