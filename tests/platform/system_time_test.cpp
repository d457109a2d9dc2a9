/*
 * Converts Unix seconds and nanoseconds to UTC calendar fields and compares the whole result with
 * a table row, so one wrong field fails the case. Each row becomes a test of its own. A time whose
 * year is out of range is expected to give a SystemTime with default fields.
 */
#include "platform/system_time.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/row_name.h"

namespace {

using platform::SystemTime;

struct TimeCase {
    const char* name;
    std::int64_t seconds;
    std::int64_t nanoseconds;
    // The fields are filled by position. Days of the week count from Sunday as 0: the epoch, a
    // Thursday, has 4. Nanoseconds are cut to milliseconds, not rounded: 999'999'999 gives 999,
    // and -1 on second 10 gives second 9 with 999.
    SystemTime expected;  // year, month, day of week, day, hour, minute, second, ms
};

using test_support::PrintTo;

class SystemTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(SystemTimeTest, GivesUtcFields) {
    EXPECT_EQ(platform::SystemTimeFromUnix(GetParam().seconds, GetParam().nanoseconds),
              GetParam().expected);
}

// Expected values from `date -u -d @SECONDS`.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemTimeTest,
    testing::Values(
        TimeCase{"Epoch", 0, 0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        TimeCase{"MondayMorning2002", 1018861530, 250'000'000, {2002, 4, 1, 15, 9, 5, 30, 250}},
        TimeCase{"LastSecondOf1999", 946684799, 999'999'999, {1999, 12, 5, 31, 23, 59, 59, 999}},
        TimeCase{"LeapDay2000", 951825600, 0, {2000, 2, 2, 29, 12, 0, 0, 0}},
        TimeCase{"BeforeEpoch", -1, 0, {1969, 12, 3, 31, 23, 59, 59, 0}},
        TimeCase{"NegativeFractionBorrows", 10, -1, {1970, 1, 4, 1, 0, 0, 9, 999}},
        TimeCase{"BeyondTheLastYear", 973'000'000'000'000LL, 0, {}},
        TimeCase{"BeforeTheFirstYear", -11'700'000'000LL, 0, {}}),
    test_support::RowName());

}  // namespace
