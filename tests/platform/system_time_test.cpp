/*
 * Checks the conversion of Unix seconds and nanoseconds to UTC calendar fields, and of those
 * fields to the local time of a zone. Both run as tables whose rows carry the whole expected
 * SystemTime, compared in one step. The local tests build their UTC input with the first
 * conversion, so a fault there fails them too.
 */
#include "platform/system_time.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using platform::SystemTime;

struct TimeCase {
    const char* name;
    std::int64_t seconds;
    // May be negative, and then borrows from the seconds: 10 s and -1 ns is 9 s and 999,999,999
    // ns, cut down to 999 ms.
    std::int64_t nanoseconds;
    // Day of week counts from Sunday as 0; an instant outside the range expects all fields zero.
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

// The same instant read on the clock of a zone. Expected values from
// `TZ=ZONE date -d @SECONDS`.
struct LocalCase {
    const char* name;
    const char* zone;
    std::int64_t seconds;
    SystemTime expected;
};

class LocalSystemTimeTest : public testing::TestWithParam<LocalCase> {};

TEST_P(LocalSystemTimeTest, GivesTheZonesFields) {
    // Set before the conversion, which takes its zone from TZ.
    test_support::ScopedEnv zone("TZ", std::string(GetParam().zone));
    const SystemTime utc = platform::SystemTimeFromUnix(GetParam().seconds, 250'000'000);
    SystemTime expected = GetParam().expected;
    // Rows leave the milliseconds at 0; the 250 given above must come through the zone shift
    // unchanged.
    expected.wMilliseconds = 250;
    EXPECT_EQ(platform::LocalSystemTime(utc), expected);
}

TEST(LocalSystemTime, LeavesTheEmptyTimeEmpty) {
    test_support::ScopedEnv zone("TZ", std::string("Asia/Shanghai"));
    EXPECT_EQ(platform::LocalSystemTime(SystemTime{}), SystemTime{});
}

// 1732987800 is 17:30 UTC on Saturday 30 November; eight hours on, day, month and weekday all roll
// over.
INSTANTIATE_TEST_SUITE_P(
    Zones, LocalSystemTimeTest,
    testing::Values(
        LocalCase{"Utc", "UTC", 1018861530, {2002, 4, 1, 15, 9, 5, 30, 0}},
        LocalCase{
            "ShanghaiEightHoursOn", "Asia/Shanghai", 1018861530, {2002, 4, 1, 15, 17, 5, 30, 0}},
        LocalCase{
            "TaipeiIntoTheNextMonth", "Asia/Taipei", 1732987800, {2024, 12, 0, 1, 1, 30, 0, 0}},
        LocalCase{
            "NewYorkSummerTime", "America/New_York", 1018843200, {2002, 4, 1, 15, 0, 0, 0, 0}},
        LocalCase{
            "NewYorkBackADay", "America/New_York", 1733011200, {2024, 11, 6, 30, 19, 0, 0, 0}}),
    test_support::RowName());

}  // namespace
