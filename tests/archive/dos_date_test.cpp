// The entry date as records hand it out: decoded from the DOS date and time with the month as
// stored, and no range checks.

#include <gtest/gtest.h>

#include <ostream>

#include "archive/dos_date.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"

namespace {

using test_support::DosDate;
using test_support::DosTime;

struct DateRow {
    const char* name;
    std::uint16_t date;
    std::uint16_t time;
    tm_unz expected;  // sec, min, hour, mday, mon, year
};

using test_support::PrintTo;

class DosDateTest : public testing::TestWithParam<DateRow> {};

void ExpectDate(const tm_unz& got, const tm_unz& want) {
    EXPECT_EQ(got.tm_year, want.tm_year);
    EXPECT_EQ(got.tm_mon, want.tm_mon);
    EXPECT_EQ(got.tm_mday, want.tm_mday);
    EXPECT_EQ(got.tm_hour, want.tm_hour);
    EXPECT_EQ(got.tm_min, want.tm_min);
    EXPECT_EQ(got.tm_sec, want.tm_sec);
}

TEST_P(DosDateTest, Decoding) {
    const DateRow& row = GetParam();
    ExpectDate(archive::DecodeDosDateTime((uLong{row.date} << 16) | row.time), row.expected);
}

// The same decoding reaches callers through GetEntryInfo's record.
TEST_P(DosDateTest, EntryRecord) {
    const DateRow& row = GetParam();
    archive_test::ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {
             {.name = "dated.txt", .data = "x", .dosDate = row.date, .dosTime = row.time}}});
    unz_file_info info{};
    ASSERT_EQ(sandbox.Archive().GetEntryInfo("dated.txt", &info), 1);
    ExpectDate(info.tmu_date, row.expected);
    EXPECT_EQ(info.dosDate, (uLong{row.date} << 16) | row.time);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DosDateTest,
    testing::Values(
        DateRow{
            "April15th2002", DosDate(2002, 4, 15), DosTime(13, 26, 36), {36, 26, 13, 15, 4, 2002}},
        DateRow{"January", DosDate(1999, 1, 31), DosTime(0, 0, 0), {0, 0, 0, 31, 1, 1999}},
        DateRow{"December", DosDate(2010, 12, 1), DosTime(23, 59, 58), {58, 59, 23, 1, 12, 2010}},
        DateRow{"DateWordZero", 0, 0, {0, 0, 0, 0, 0, 1980}},
        // Out-of-range fields pass unchanged: month 15, hour 31, minute 63, seconds 62.
        DateRow{"FieldsAreNotRangeChecked", 0xFFFF, 0xFFFF, {62, 63, 31, 31, 15, 2107}}),
    test_support::RowName());

}  // namespace
