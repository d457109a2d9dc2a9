/*
 * Drives a CListCtrl through its row, column, selection and hit-test calls and through simulated
 * Qt input, and checks what it answers, shows and reports. The fixture owns the list and the
 * receiver of its events; Make creates the widget, connects the receiver and sets up three
 * columns, so a test calls it before adding rows. Mouse and key events enter at the widget or its
 * viewport and come back through the receiver's callbacks, whose counters and vectors the tests
 * read. The sorted insertion cases run on the same fixture, once for each row of a table.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPixmap>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "framework/image_list.h"
#include "framework/list_ctrl.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework_test::FrameworkTest;
using framework_test::Utf8;

// Records what the list reports and answers characters as configured.
class RecordingEvents final : public ListCtrlEvents {
  public:
    void OnListDoubleTap() override { ++doubleTaps; }
    void OnListTapAndHold(Point screen) override { holds.push_back(screen); }
    // The answer decides whether the list goes on to its own handling of the character: true lets
    // it search by letter, false stops there. The character is recorded in both cases.
    bool OnListChar(unsigned character) override {
        characters.push_back(character);
        return defaultHandling;
    }
    void OnListSelectionChanged() override { ++selectionChanges; }

    int doubleTaps = 0;
    std::vector<Point> holds;
    std::vector<unsigned> characters;
    int selectionChanges = 0;
    bool defaultHandling = true;
};

class ListCtrlTest : public FrameworkTest {
  protected:
    // The widget is sized and shown here so that item rectangles and mouse positions refer to a
    // real layout. The columns take 120 + 70 + 50 = 240 of its 300 pixels.
    void Make(std::uint32_t style) {
        ASSERT_TRUE(m_list.Create(style, nullptr));
        m_list.SetEvents(&m_events);
        m_list.InsertColumn(0, u"Name");
        m_list.InsertColumn(1, u"Time");
        m_list.InsertColumn(2, u"Size");
        m_list.SetColumnWidth(0, 120);
        m_list.SetColumnWidth(1, 70);
        m_list.SetColumnWidth(2, 50);
        m_list.Widget()->resize(300, 300);
        m_list.Widget()->show();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            names.push_back(Utf8(m_list.GetItemText(i, 0)));
        }
        return names;
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        // GetNextItem looks past the row it is given, so -1 starts the search at row 0 and each
        // hit becomes the next starting point. With rows 1, 3 and 4 selected the calls get -1, 1,
        // 3, 4 and return 1, 3, 4, -1, which ends the loop.
        for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
             i = m_list.GetNextItem(i, LVNI_SELECTED)) {
            rows.push_back(i);
        }
        return rows;
    }

    CListCtrl m_list;
    RecordingEvents m_events;
};

constexpr std::uint32_t kSortedReport = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING;

// The index InsertItem returns is the row's place at that moment; a later row may push it down, so
// indices need not match the final order in shown.
struct InsertRow {
    const char* name;
    std::vector<std::u16string> arriving;
    std::vector<int> indices;  // what each InsertItem returns
    std::vector<std::string> shown;
};

using test_support::PrintTo;

class SortedInsertTest : public ListCtrlTest, public ::testing::WithParamInterface<InsertRow> {};

TEST_P(SortedInsertTest, KeepsRowsInNameOrder) {
    Make(kSortedReport);
    const InsertRow& row = GetParam();
    std::vector<int> indices;
    for (const std::u16string& name : row.arriving) {
        // The requested position is ignored by a sorted list.
        indices.push_back(m_list.InsertItem(0, name, 0));
    }
    EXPECT_EQ(indices, row.indices);
    EXPECT_EQ(Names(), row.shown);
}

// In MiddleLandsBetween "a" gets 0 and "z" gets 1, then "m" goes in at 1 and moves "z" to 2. The
// last two cases pin down the comparison: by plain code units "Gamma" (0x47) would come before
// "beta" (0x62), and "_x" (0x5F) before "y" (0x79). Comparing upper-case letters gives the order
// expected here, because 'Y' is 0x59; lower-casing would put the underscore first.
INSTANTIATE_TEST_SUITE_P(
    Rows, SortedInsertTest,
    ::testing::Values(InsertRow{"InOrderAppends",
                                {u"a.txt", u"B.txt", u"c.txt"},
                                {0, 1, 2},
                                {"a.txt", "B.txt", "c.txt"}},
                      InsertRow{"ReversedGoesToFront",
                                {u"c.txt", u"b.txt", u"a.txt"},
                                {0, 0, 0},
                                {"a.txt", "b.txt", "c.txt"}},
                      InsertRow{
                          "MiddleLandsBetween", {u"a", u"z", u"m"}, {0, 1, 1}, {"a", "m", "z"}},
                      InsertRow{"CaseIgnoredForLetters",
                                {u"beta", u"ALPHA", u"Gamma"},
                                {0, 0, 2},
                                {"ALPHA", "beta", "Gamma"}},
                      InsertRow{"UnderscoreAfterLetters", {u"_x", u"y"}, {0, 0}, {"y", "_x"}}),
    test_support::RowName());

TEST_F(ListCtrlTest, HundredThousandRowsInEnumerationOrderAllAppend) {
    Make(kSortedReport);
    constexpr int kRows = 100000;
    // Misplaced rows are counted and checked once after the loop, so a broken order gives one
    // failure and not up to a hundred thousand.
    int misplaced = 0;
    for (int i = 0; i < kRows; ++i) {
        std::string digits = std::to_string(i);
        // Padding to six digits makes name order agree with number order: 2 and 10 become 000002
        // and 000010, while unpadded "file10" would sort before "file2". The largest number,
        // 99999, has five digits, so 6 - digits.size() stays positive.
        digits.insert(0, 6 - digits.size(), '0');
        const std::u16string name = u"file" + std::u16string(digits.begin(), digits.end());
        const int index = m_list.InsertItem(i, name, 0);
        misplaced += index != i ? 1 : 0;
        m_list.SetItemText(index, 2, u"1k");
    }
    EXPECT_EQ(misplaced, 0);
    ASSERT_EQ(m_list.GetItemCount(), kRows);
    EXPECT_EQ(Utf8(m_list.GetItemText(0, 0)), "file000000");
    EXPECT_EQ(Utf8(m_list.GetItemText(kRows - 1, 0)), "file099999");
    EXPECT_EQ(Utf8(m_list.GetItemText(kRows - 1, 2)), "1k");
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    // Emptying the list keeps its columns as they were set.
    EXPECT_EQ(m_list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    EXPECT_EQ(m_list.GetColumnWidth(2), 50);
}

// A position past the end is brought back to the row count, so 9 in a list of two rows gives 2. A
// negative one is refused: the call returns -1 and "x" appears nowhere in the names.
TEST_F(ListCtrlTest, UnsortedListInsertsWhereAskedClampedToTheEnd) {
    Make(LVS_REPORT);
    EXPECT_EQ(m_list.InsertItem(0, u"b"), 0);
    EXPECT_EQ(m_list.InsertItem(0, u"a"), 0);
    EXPECT_EQ(m_list.InsertItem(9, u"c"), 2);
    EXPECT_EQ(m_list.InsertItem(-1, u"x"), -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListCtrlTest, ColumnsHaveHeadingsWidthsAndHeaderCount) {
    ASSERT_TRUE(m_list.Create(kSortedReport, nullptr));
    EXPECT_EQ(m_list.GetHeaderCtrl()->GetItemCount(), 0);
    EXPECT_EQ(m_list.InsertColumn(0, u"Name"), 0);
    // With one column present, position 5 becomes 1; inserting "Time" at 1 afterwards moves "Size"
    // on to 2.
    EXPECT_EQ(m_list.InsertColumn(5, u"Size"), 1);
    EXPECT_EQ(m_list.InsertColumn(1, u"Time"), 1);
    EXPECT_EQ(m_list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(Utf8(m_list.GetColumnHeading(1)), "Time");
    EXPECT_EQ(Utf8(m_list.GetColumnHeading(2)), "Size");
    EXPECT_TRUE(m_list.SetColumnWidth(2, 50));
    EXPECT_EQ(m_list.GetColumnWidth(2), 50);
    EXPECT_FALSE(m_list.SetColumnWidth(3, 50));
    const QAbstractItemModel* model = m_list.Widget()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
}

TEST_F(ListCtrlTest, SubItemTextsAndOutOfRangeRows) {
    Make(kSortedReport);
    const int row = m_list.InsertItem(0, u"a.txt", 0);
    EXPECT_TRUE(m_list.SetItemText(row, 1, u"02/04/15"));
    EXPECT_TRUE(m_list.SetItemText(row, 2, u"12k"));
    // Row + 1 and column 3 are the first indices past the single row and the three columns. A
    // write there returns false, while a read from a missing row gives an empty text.
    EXPECT_FALSE(m_list.SetItemText(row + 1, 1, u"x"));
    EXPECT_FALSE(m_list.SetItemText(row, 3, u"x"));
    EXPECT_EQ(Utf8(m_list.GetItemText(row, 1)), "02/04/15");
    EXPECT_EQ(Utf8(m_list.GetItemText(row, 2)), "12k");
    EXPECT_EQ(m_list.GetItemText(5, 0), u"");
    EXPECT_EQ(m_list.Widget()->model()->data(m_list.Widget()->model()->index(row, 2)).toString(),
              "12k");
}

TEST_F(ListCtrlTest, SelectionIteratesInIndexOrder) {
    Make(kSortedReport);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) {
        m_list.InsertItem(0, name, 0);
    }
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(m_list.GetSelectedCount(), 3);
    EXPECT_EQ(m_list.GetItemState(3, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(m_list.GetItemState(2, LVIS_SELECTED), 0u);
    EXPECT_GE(m_events.selectionChanges, 3);

    // The third argument says which state bits may change and the second gives their new values,
    // so 0 under LVIS_SELECTED clears the selection. Row -1 applies the change to every row.
    m_list.SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 4}));
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::vector<int>{});
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Without LVNI_SELECTED the next item is simply the next row.
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_ALL), 0);
    EXPECT_EQ(m_list.GetNextItem(4, LVNI_ALL), -1);
}

TEST_F(ListCtrlTest, SelectionFollowsRowsInsertedBeforeIt) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"b", 0);
    m_list.InsertItem(0, u"d", 0);
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // "d"
    // "a" sorts to row 0 and pushes "d" from row 1 to row 2; the selection has to move with the
    // row and not stay at the index.
    m_list.InsertItem(0, u"a", 0);
    ASSERT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(Utf8(m_list.GetItemText(2, 0)), "d");
}

TEST_F(ListCtrlTest, SingleSelectionStyleKeepsOneRow) {
    Make(LVS_REPORT | LVS_SINGLESEL);
    m_list.InsertItem(0, u"a");
    m_list.InsertItem(1, u"b");
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(ListCtrlTest, HitTestTellsLabelFromTheRestOfTheRow) {
    Make(kSortedReport);
    CImageList images;
    ASSERT_TRUE(images.Create(framework_test::kRowBitmap, 16, 1, kWhite));
    m_list.SetImageList(&images, LVSIL_SMALL);
    m_list.InsertItem(0, u"first.txt", 0);
    m_list.InsertItem(1, u"second.txt", 0);

    Rect label;
    Rect icon;
    Rect bounds;
    ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
    ASSERT_TRUE(m_list.GetItemRect(1, &icon, LVIR_ICON));
    ASSERT_TRUE(m_list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    EXPECT_LE(icon.right, label.left);
    EXPECT_LT(label.right, bounds.right);

    unsigned flags = 0;
    EXPECT_EQ(m_list.HitTest(label.Center(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);

    EXPECT_EQ(m_list.HitTest(icon.Center(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMICON);

    // Column 2 of the row: the row, but not its label.
    const Point beside{bounds.right - 5, label.Center().y};
    EXPECT_EQ(m_list.HitTest(beside, &flags), 1);
    // Only the label bit is tested, which leaves open which other bits describe this part of the
    // row.
    EXPECT_EQ(flags & LVHT_ONITEMLABEL, 0u);

    const Point below{label.Center().x, bounds.bottom + 3 * bounds.Height()};
    EXPECT_EQ(m_list.HitTest(below, &flags), -1);
    EXPECT_EQ(flags, LVHT_NOWHERE);

    // A negative y lies above the widget, and x = 400 lies beyond its width of 300; both yield -1
    // with a flag naming the side.
    EXPECT_EQ(m_list.HitTest({10, -4}, &flags), -1);
    EXPECT_EQ(flags, LVHT_ABOVE);
    EXPECT_EQ(m_list.HitTest({400, 50}, &flags), -1);
    EXPECT_EQ(flags, LVHT_TORIGHT);
}

TEST_F(ListCtrlTest, RowImageComesFromTheImageListWithWhiteMasked) {
    Make(kSortedReport);
    CImageList images;
    ASSERT_TRUE(images.Create(framework_test::kRowBitmap, 16, 1, kWhite));
    ASSERT_EQ(images.GetImageCount(), 2);
    // The white corner pixel of the drawing became transparent, the rest stays.
    const QImage first = images.Image(0).toImage();
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(first.pixel(5, 5), qRgb(200, 0, 0));
    EXPECT_EQ(images.Image(1).toImage().pixel(5, 5), qRgb(0, 160, 0));
    EXPECT_TRUE(images.Image(2).isNull());

    m_list.SetImageList(&images, LVSIL_SMALL);
    const int row = m_list.InsertItem(0, u"a.txt", 1);
    const QAbstractItemModel* model = m_list.Widget()->model();
    const QPixmap shown = model->data(model->index(row, 0), Qt::DecorationRole).value<QPixmap>();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(16, 16));
    EXPECT_EQ(shown.toImage().pixel(5, 5), qRgb(0, 160, 0));
    // The image belongs to the name cell; the time cell must answer with an invalid variant, or
    // the picture would be drawn there as well.
    EXPECT_FALSE(model->data(model->index(row, 1), Qt::DecorationRole).isValid());
}

TEST_F(ListCtrlTest, MissingBitmapMakesNoImageList) {
    CImageList images;
    EXPECT_FALSE(images.Create(999, 16, 1, kWhite));
    EXPECT_EQ(images.GetImageCount(), 0);
}

TEST_F(ListCtrlTest, EnterReachesTheOwnerThenTheDefaultHandling) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    m_list.InsertItem(1, u"banana");
    m_list.InsertItem(2, u"cherry");
    m_list.Widget()->setFocus();

    m_list.SendChar(13);
    EXPECT_EQ(m_events.characters, std::vector<unsigned>{13});

    // The default handling of a letter is the list's own search: it moves to "cherry".
    m_list.SendChar('c');
    EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED), LVIS_FOCUSED);

    // An owner that keeps the character to itself gets no default handling.
    m_events.defaultHandling = false;
    // Focus starts on row 0 because a search for 'b' would move it to "banana" in row 1. That it
    // stays shows the search was withheld, while the character is still recorded.
    m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    m_list.SendChar('b');
    EXPECT_EQ(m_list.GetItemState(0, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(m_events.characters, (std::vector<unsigned>{13, 'c', 'b'}));
}

TEST_F(ListCtrlTest, RealKeyPressesBecomeCharacters) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    // These go through Qt's key events and not SendChar: Return arrives as 13, and Key_A without a
    // modifier as lower-case 'a'.
    QTest::keyClick(m_list.Widget(), Qt::Key_Return);
    QTest::keyClick(m_list.Widget(), Qt::Key_A);
    QTest::keyClick(m_list.Widget(), Qt::Key_Down);  // types nothing
    EXPECT_EQ(m_events.characters, (std::vector<unsigned>{13, 'a'}));
}

TEST_F(ListCtrlTest, DoubleClickIsADoubleTap) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    Rect label;
    ASSERT_TRUE(m_list.GetItemRect(0, &label, LVIR_LABEL));
    QWidget* viewport = m_list.Widget()->viewport();
    // Item rectangles are relative to the list widget, but mouse events are delivered to the
    // viewport, which has its own origin below the header. Without mapFrom the click would land
    // too low and could hit another row or none.
    const QPoint inViewport =
        viewport->mapFrom(m_list.Widget(), QPoint(label.Center().x, label.Center().y));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, inViewport);
    EXPECT_EQ(m_events.doubleTaps, 1);
}

TEST_F(ListCtrlTest, RightClickLeavesSelectionAndDeliversTheScreenPoint) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    m_list.InsertItem(1, u"banana");
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Rect label;
    ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
    QWidget* viewport = m_list.Widget()->viewport();
    const QPoint local =
        viewport->mapFrom(m_list.Widget(), QPoint(label.Center().x, label.Center().y));

    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, local);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, local);
    // QTest's mouse calls send only mouse events, so the context menu request that a platform adds
    // to a right click is sent by hand. sendEvent delivers it before returning, so the hold can be
    // checked at once.
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, viewport->mapToGlobal(local));
    QCoreApplication::sendEvent(viewport, &request);

    EXPECT_EQ(Selected(), std::vector<int>{0});
    ASSERT_EQ(m_events.holds.size(), 1u);
    const QPoint global = viewport->mapToGlobal(local);
    EXPECT_EQ(m_events.holds[0], (Point{global.x(), global.y()}));
}

TEST_F(ListCtrlTest, HeldPressIsTapAndHoldAndKeepsTheSelection) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    m_list.InsertItem(1, u"banana");
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetHoldDelay(0);
    Rect label;
    ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
    QWidget* viewport = m_list.Widget()->viewport();
    const QPoint local =
        viewport->mapFrom(m_list.Widget(), QPoint(label.Center().x, label.Center().y));

    // Events have to be processed between press and release; released at once, the press would be
    // an ordinary tap and would select row 1.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, local);
    // The hold's timer of zero fires as soon as events are processed.
    QCoreApplication::processEvents();
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, local);

    ASSERT_EQ(m_events.holds.size(), 1u);
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_F(ListCtrlTest, TapSelectsTheRow) {
    Make(kSortedReport);
    m_list.InsertItem(0, u"apple");
    m_list.InsertItem(1, u"banana");
    Rect label;
    ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
    QWidget* viewport = m_list.Widget()->viewport();
    const QPoint local =
        viewport->mapFrom(m_list.Widget(), QPoint(label.Center().x, label.Center().y));
    // Counterpart of the held press: the button comes up before the default delay has passed, so
    // row 1 is selected and no hold is reported.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, local);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_TRUE(m_events.holds.empty());
}

}  // namespace
