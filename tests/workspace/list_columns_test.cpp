// The list's columns as one table: the natural order of names (numbers by value, letter case
// folded), the order of rows by date and by size (ties by name), and each cell's text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bounded_string.h"
#include "platform/text_utf.h"
#include "tests/support/row_name.h"
#include "workspace/list_columns.h"
#include "workspace/natural_order.h"

namespace {

using test_support::PrintTo;

// Reduces a comparison to -1, 0 or 1, so that a result of any size can be checked against a row's
// expected order.
int Sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// order is the sign expected from comparing a with b: -1 when a comes first, 0 only for identical
// names.
struct NaturalRow {
    std::string name;
    std::u16string a;
    std::u16string b;
    int order;
};

// Names that differ only in leading zeros or letter case still get a fixed order, not 0. In
// huge_numbers the first value has 21 digits, more than 64 bits hold, yet it must compare as the
// larger.
std::vector<NaturalRow> NaturalRows() {
    return {
        {"smaller_number_first", u"chapter-2.txt", u"chapter-10.txt", -1},
        {"numbers_by_value_not_by_digits", u"file99", u"file100", -1},
        {"letter_case_folded", u"Chapter-9", u"chapter-10", -1},
        {"case_folded_beyond_ascii", u"\u00C9t\u00E9-2", u"\u00E9t\u00E9-10", -1},
        {"leading_zeros_count_as_the_value", u"track007", u"track10", -1},
        {"equal_values_leading_zeros_tie_broken", u"a01", u"a1", -1},
        {"only_case_differs_tie_broken", u"README", u"readme", -1},
        {"same_name", u"a.txt", u"a.txt", 0},
        {"prefix_first", u"chapter-10", u"chapter-10a", -1},
        {"digits_before_letters", u"1a", u"a1", -1},
        {"huge_numbers", u"n123456789012345678901", u"n99999999999999999999", 1},
        {"han_after_latin", u"\u4F1A\u8BAE.txt", u"zeta.txt", 1},
    };
}

class NaturalOrderTest : public testing::TestWithParam<NaturalRow> {};

TEST_P(NaturalOrderTest, PutsNumbersInTheirOrder) {
    EXPECT_EQ(Sign(workspace::CompareNatural(GetParam().a, GetParam().b)), GetParam().order);
    // Swapping the names must flip the sign, and equal names must stay 0; a sort gives no
    // dependable order without this.
    EXPECT_EQ(Sign(workspace::CompareNatural(GetParam().b, GetParam().a)), -GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Names, NaturalOrderTest, testing::ValuesIn(NaturalRows()),
                         test_support::RowName());

// dateKey holds the date as the decimal number YYYYMMDD, so 19991231 < 20020415 puts the earlier
// day first. The row's date text is not set here.
workspace::ListRow Row(const std::u16string& name, std::uint64_t size, std::uint32_t dateKey) {
    workspace::ListRow row;
    platform::CopyBounded(row.name, std::u16string_view(name));
    row.size = size;
    row.dateKey = dateKey;
    return row;
}

// column is an index into ListColumns(): 0 name, 1 time, 2 size. order lists the names expected
// from top to bottom.
struct ColumnOrderRow {
    std::string name;
    int column;
    std::vector<std::string> order;
};

std::vector<ColumnOrderRow> ColumnOrderRows() {
    return {
        {"name", 0, {"chapter-2", "Chapter-9", "chapter-10", "chapter-10a"}},
        // 1999 before 2002; the two of 2002-04-15 by name.
        {"time", 1, {"Chapter-9", "chapter-2", "chapter-10", "chapter-10a"}},
        // 5 bytes twice, by name; then 2048, then 4 GiB and a byte.
        {"size", 2, {"chapter-2", "chapter-10a", "chapter-10", "Chapter-9"}},
    };
}

class ColumnOrderTest : public testing::TestWithParam<ColumnOrderRow> {};

TEST_P(ColumnOrderTest, SortsTheRowsByTheColumn) {
    // chapter-10 stands before chapter-2 with the same date, so a stable sort without the tie by
    // name would leave them in the wrong order. Chapter-9's size cut to 32 bits would be 1 and
    // sort first instead of last.
    const std::vector<workspace::ListRow> rows{
        Row(u"chapter-10", 2048, 20020415), Row(u"chapter-2", 5, 20020415),
        Row(u"Chapter-9", 0x100000001, 19991231), Row(u"chapter-10a", 5, 20100102)};
    const auto& column = workspace::ListColumns()[static_cast<std::size_t>(GetParam().column)];
    std::vector<workspace::ListRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&column](const workspace::ListRow& a, const workspace::ListRow& b) {
                         // Only a result below zero means "before"; accepting 0 as well would
                         // break the strict ordering std::stable_sort requires.
                         return column.compare({platform::BoundedView(a.name), ItemData(a)},
                                               {platform::BoundedView(b.name), ItemData(b)}) < 0;
                     });
    std::vector<std::string> names;
    for (const workspace::ListRow& row : sorted) {
        names.push_back(platform::Utf16ToUtf8(platform::BoundedView(row.name)));
    }
    EXPECT_EQ(names, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnOrderTest, testing::ValuesIn(ColumnOrderRows()),
                         test_support::RowName());

TEST(ListColumns, CellsAndWidthRules) {
    // 1100000 bytes is just over 1048576 (1024 * 1024), so the size cell reads "1m" with the
    // remainder dropped.
    workspace::ListRow row = Row(u"a.txt", 1100000, 20020415);
    const std::u16string date = u"02/04/15";
    // Row fills in only the date's sort key, so the text for the Time cell is put in here.
    std::copy(date.begin(), date.end(), row.date.begin());
    const auto& columns = workspace::ListColumns();
    workspace::CellBuffer buffer{};
    std::vector<std::string> cells;
    for (const auto& column : columns) {
        // All columns share one buffer, so each text is converted into its own string before the
        // next cell can overwrite it.
        cells.push_back(platform::Utf16ToUtf8(column.cellText(row, buffer)));
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"a.txt", "02/04/15", "1m"}));
    // Name fills what the others leave, from 120; Time and Size start at 70 and 50.
    EXPECT_TRUE(columns[0].fillsTheRest);
    EXPECT_EQ(columns[0].width, 120);
    EXPECT_FALSE(columns[1].fillsTheRest);
    EXPECT_EQ(columns[1].width, 70);
    EXPECT_EQ(columns[2].width, 50);
    EXPECT_EQ(columns[0].headingId, 57666u);
}

}  // namespace
