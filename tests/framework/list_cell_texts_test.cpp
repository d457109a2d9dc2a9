// The cell texts of a list kept in shared blocks: texts of every length come back as given,
// across block boundaries and beyond a block's size, and a list whose cells are rewritten many
// times (which drops the replaced texts now and then) still shows every cell right.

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

}  // namespace
