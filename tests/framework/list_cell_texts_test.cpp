// The cell texts of a list kept in shared blocks: texts of every length come back as given,
// across block boundaries and beyond a block's size, and a list whose cells are rewritten many
// times (which drops the replaced texts now and then) still shows every cell right. Short texts
// that repeat are kept once, and a row's cells past the first few live beside it.

#include "framework/list_cell_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using framework::ListCellTexts;
using framework_test::Utf8;

constexpr std::size_t kBlock = 64 * 1024;

struct TextsCase {
    const char* name;
    std::vector<std::size_t> lengths;
};

using test_support::PrintTo;

// A text of `length` units that differs from every other text of the case.
std::u16string TextOf(std::size_t index, std::size_t length) {
    std::u16string text(length, u'a');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char16_t>(u'a' + (i + index) % 26);
    }
    return text;
}

class ListCellTextsTest : public testing::TestWithParam<TextsCase> {};

TEST_P(ListCellTextsTest, GivesEveryTextBack) {
    ListCellTexts texts;
    std::vector<ListCellTexts::Cell> cells;
    std::size_t units = 0;
    for (std::size_t i = 0; i < GetParam().lengths.size(); ++i) {
        cells.push_back(texts.Add(TextOf(i, GetParam().lengths[i])));
        units += GetParam().lengths[i];
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(texts.View(cells[i]), TextOf(i, GetParam().lengths[i])) << "text " << i;
    }
    EXPECT_EQ(texts.Units(), units);
    texts.Clear();
    EXPECT_EQ(texts.Units(), 0u);
    EXPECT_EQ(texts.View(texts.Add(u"again")), u"again");
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ListCellTextsTest,
    testing::Values(TextsCase{"Empty", {0, 0}}, TextsCase{"Short", {1, 14, 8, 2}},
                    TextsCase{"FillsABlockExactly", {kBlock - 10, 10, 1}},
                    TextsCase{"CrossesABlockBoundary", {kBlock - 3, 5, 7}},
                    TextsCase{"AsLongAsABlock", {3, kBlock, 4}},
                    TextsCase{"LongerThanABlock", {3, kBlock + 1, 4}},
                    TextsCase{"SpansThreeBlocks", {2 * kBlock + 17, 9, 3 * kBlock, 1}}),
    test_support::RowName());

// Texts added one after another and the units they take: a short text met again is kept once,
// a longer one each time, and every cell still gives its own text back.
struct SharingCase {
    const char* name;
    std::vector<std::u16string> texts;
    std::size_t units;
};

class ListCellSharingTest : public testing::TestWithParam<SharingCase> {};

TEST_P(ListCellSharingTest, KeepsRepeatedShortTextsOnce) {
    ListCellTexts texts;
    std::vector<ListCellTexts::Cell> cells;
    for (const std::u16string& text : GetParam().texts) {
        cells.push_back(texts.Add(text));
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(texts.View(cells[i]), GetParam().texts[i]) << "text " << i;
    }
    EXPECT_EQ(texts.Units(), GetParam().units);
}

const std::u16string kSixteen = u"0123456789abcdef";
const std::u16string kSeventeen = u"0123456789abcdefg";

INSTANTIATE_TEST_SUITE_P(
    Texts, ListCellSharingTest,
    testing::Values(SharingCase{"SameDateOnEveryRow", {u"02/04/15", u"02/04/15", u"02/04/15"}, 8},
                    SharingCase{"DatesAndSizesInTurn",
                                {u"a.txt", u"02/04/15", u"0", u"b.txt", u"02/04/15", u"0"},
                                5 + 8 + 1 + 5},
                    SharingCase{"EqualButForCase", {u"ABC", u"abc", u"ABC"}, 6},
                    SharingCase{"PrefixIsAnotherText", {u"12", u"1", u"12", u"1"}, 3},
                    SharingCase{"SixteenUnitsShared", {kSixteen, kSixteen}, 16},
                    SharingCase{"SeventeenUnitsKeptEachTime", {kSeventeen, kSeventeen}, 34},
                    SharingCase{"EmptyTakesNothing", {u"", u"x", u""}, 1}),
    test_support::RowName());

// Many distinct short texts pass through the recent ones: each still comes back, and a text seen
// long before is kept anew rather than confused with one that took its place.
TEST(ListCellSharingManyTest, DistinctShortTextsAllComeBack) {
    ListCellTexts texts;
    std::vector<ListCellTexts::Cell> cells;
    std::vector<std::u16string> added;
    for (std::size_t i = 0; i < 5000; ++i) {
        added.push_back(TextOf(i, 1 + i % 16) + std::u16string(1, static_cast<char16_t>(i)));
        cells.push_back(texts.Add(added.back()));
    }
    for (std::size_t i = 0; i < 5000; i += 3) {
        cells.push_back(texts.Add(added[i]));
        added.push_back(added[i]);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(texts.View(cells[i]), added[i]) << "text " << i;
    }
    texts.Clear();
    const ListCellTexts::Cell again = texts.Add(added[0]);
    EXPECT_EQ(texts.View(again), added[0]);
    EXPECT_EQ(texts.Units(), added[0].size()) << "nothing of before the clearing is shared";
}

class ListCellRewriteTest : public framework_test::FrameworkTest {};

TEST_F(ListCellRewriteTest, CellsRewrittenManyTimesStayRight) {
    framework::CListCtrl list;
    ASSERT_TRUE(list.Create(framework::LVS_REPORT, nullptr));
    list.InsertColumn(0, u"Name");
    list.InsertColumn(1, u"Time");
    for (int i = 0; i < 100; ++i) {
        list.InsertItem(i, u"row" + TextOf(static_cast<std::size_t>(i), 5), 0);
    }
    // Each round replaces every Time cell with a text of 400 units, so the replaced texts soon
    // outweigh the ones in use.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i) {
            list.SetItemText(i, 1, TextOf(static_cast<std::size_t>(round + i), 400));
        }
    }
    list.DeleteItem(0);
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(Utf8(list.GetItemText(i, 0)),
                  Utf8(u"row" + TextOf(static_cast<std::size_t>(i + 1), 5)));
        EXPECT_EQ(list.GetItemText(i, 1), TextOf(static_cast<std::size_t>(19 + i + 1), 400));
    }
    // A column inserted in front moves every cell one place on.
    list.InsertColumn(0, u"First");
    EXPECT_EQ(list.GetItemText(0, 0), u"");
    EXPECT_EQ(list.GetItemText(0, 2), TextOf(20, 400));
}

// Rows with more cells than a row holds in place: texts set on every column, columns inserted in
// front and in the middle, rows removed, and every cell rewritten until the replaced texts are
// dropped.
TEST_F(ListCellRewriteTest, CellsPastTheFirstFewStayWithTheirRows) {
    framework::CListCtrl list;
    ASSERT_TRUE(list.Create(framework::LVS_REPORT, nullptr));
    constexpr int kColumns = 6;
    for (int column = 0; column < kColumns; ++column) {
        list.InsertColumn(column, u"C" + TextOf(static_cast<std::size_t>(column), 1));
    }
    const auto cell = [](int row, int column, int round) {
        return TextOf(static_cast<std::size_t>(row * 7 + column + round), 3 + column * 50);
    };
    constexpr int kRows = 50;
    for (int row = 0; row < kRows; ++row) {
        list.InsertItem(row, cell(row, 0, 0), 0);
        for (int column = 1; column < kColumns; ++column) {
            list.SetItemText(row, column, cell(row, column, 0));
        }
    }
    // Only some rows get the last columns rewritten, so rows differ in how many cells they hold.
    for (int round = 1; round < 40; ++round) {
        for (int row = 0; row < kRows; row += 2) {
            list.SetItemText(row, kColumns - 1, cell(row, kColumns - 1, round));
        }
    }
    list.DeleteItem(3);
    // A new row takes the place the removed one held for its further cells.
    list.InsertItem(kRows - 1, cell(99, 0, 0), 0);
    list.SetItemText(kRows - 1, kColumns - 1, cell(99, kColumns - 1, 0));
    list.InsertColumn(0, u"Front");
    list.InsertColumn(4, u"Middle");
    for (int shown = 0; shown < kRows - 1; ++shown) {
        const int row = shown < 3 ? shown : shown + 1;
        const int lastRound = row % 2 == 0 ? 39 : 0;
        EXPECT_EQ(list.GetItemText(shown, 0), u"") << shown;
        for (int column = 0; column < kColumns - 1; ++column) {
            // Columns 0..2 moved one on; 3.. moved two on, past the inserted middle one.
            const int at = column < 3 ? column + 1 : column + 2;
            EXPECT_EQ(list.GetItemText(shown, at), cell(row, column, 0)) << shown << "," << column;
        }
        EXPECT_EQ(list.GetItemText(shown, 4), u"") << shown;
        EXPECT_EQ(list.GetItemText(shown, kColumns + 1), cell(row, kColumns - 1, lastRound))
            << shown;
    }
    EXPECT_EQ(list.GetItemText(kRows - 1, 1), cell(99, 0, 0));
    EXPECT_EQ(list.GetItemText(kRows - 1, 3), u"");
    EXPECT_EQ(list.GetItemText(kRows - 1, kColumns + 1), cell(99, kColumns - 1, 0));
    list.DeleteAllItems();
    list.InsertItem(0, u"alone", 0);
    EXPECT_EQ(list.GetItemText(0, 0), u"alone");
    EXPECT_EQ(list.GetItemText(0, kColumns + 1), u"") << "an emptied list keeps no cell";
}

}  // namespace
