/*
 * Checks the text FormatShortDate makes of a date, and that it keeps to the buffer size it is
 * told. Each table row passes through DateOf, which builds the system time handed to the
 * formatter; a separate test gives a size smaller than its buffer. Both tests fill the buffer with
 * '#' first, so written characters can be told from untouched ones.
 */
#include "workspace/short_date.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct DateCase {
    const char* name;
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::u16string text;
};

platform::SystemTime DateOf(const DateCase& c) {
    platform::SystemTime date;
    date.wYear = c.year;
    date.wMonth = c.month;
    date.wDay = c.day;
    // Fields the date text must ignore.
    date.wDayOfWeek = 6;
    date.wHour = 23;
    date.wMinute = 59;
    return date;
}

// Names the row in test output instead of dumping its bytes.
using test_support::PrintTo;

class FormatShortDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatShortDateTest, WritesYearMonthDay) {
    std::array<char16_t, workspace::kShortDateChars> buffer;
    buffer.fill(u'#');
    workspace::FormatShortDate(DateOf(GetParam()), buffer.data(), buffer.size());
    EXPECT_EQ(std::u16string(buffer.data()), GetParam().text);
}

// The year keeps its last two digits, so 2107 gives 07. Month and day are padded to at least two
// digits but not cut or checked against a calendar: month 15 and day 0 pass through, and month 100
// makes a text of nine characters.
INSTANTIATE_TEST_SUITE_P(Dates, FormatShortDateTest,
                         ::testing::Values(DateCase{"April2002", 2002, 4, 15, u"02/04/15"},
                                           DateCase{"LastDayOf1999", 1999, 12, 31, u"99/12/31"},
                                           DateCase{"FirstDayOf2000", 2000, 1, 1, u"00/01/01"},
                                           DateCase{"ZeroDosDate", 1980, 0, 0, u"80/00/00"},
                                           DateCase{"LargestDosFields", 2107, 15, 31, u"07/15/31"},
                                           DateCase{"TenIsNotPadded", 2010, 10, 10, u"10/10/10"},
                                           DateCase{"ClearedRecord", 0, 0, 0, u"00/00/00"},
                                           DateCase{"ThreeDigitMonth", 2001, 100, 5, u"01/100/05"}),
                         test_support::RowName());

TEST(FormatShortDate, NeverWritesPastTheGivenSize) {
    std::array<char16_t, 12> buffer;
    buffer.fill(u'#');
    platform::SystemTime date;
    date.wYear = 2002;
    date.wMonth = 4;
    date.wDay = 15;
    // The size counts the terminator: of 02/04/15 the five characters 02/04 fit, and index 5 takes
    // the null.
    workspace::FormatShortDate(date, buffer.data(), 6);
    EXPECT_EQ(std::u16string(buffer.data()), u"02/04");
    EXPECT_EQ(buffer[6], u'#');
}

}  // namespace
