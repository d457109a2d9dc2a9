/*
 * Checks, through a table of numbers and their expected texts, that decimal digits are grouped in
 * threes from the right with commas.
 */
#include "workspace/grouped_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct GroupedCase {
    const char* name;
    std::uint64_t value;
    std::u16string text;
};

using test_support::PrintTo;

class GroupedDigitsTest : public ::testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedDigitsTest, GroupsThreeDigitsFromTheRight) {
    EXPECT_EQ(workspace::GroupedDigits(GetParam().value), GetParam().text);
}

// The rows sit on both sides of each edge: 999 has no comma and 1000 has the first. 4294967296
// would become 0 if cut to 32 bits, and the largest value has 20 digits and six commas.
INSTANTIATE_TEST_SUITE_P(
    Values, GroupedDigitsTest,
    ::testing::Values(GroupedCase{"Zero", 0, u"0"}, GroupedCase{"ThreeDigits", 999, u"999"},
                      GroupedCase{"FourDigits", 1000, u"1,000"},
                      GroupedCase{"FiveDigits", 12345, u"12,345"},
                      GroupedCase{"SixDigits", 123456, u"123,456"},
                      GroupedCase{"SevenDigits", 1234567, u"1,234,567"},
                      GroupedCase{"Largest32Bit", 4294967295u, u"4,294,967,295"},
                      GroupedCase{"Above32Bit", 4294967296u, u"4,294,967,296"},
                      GroupedCase{"Largest64Bit", UINT64_MAX, u"18,446,744,073,709,551,615"}),
    test_support::RowName());

}  // namespace
