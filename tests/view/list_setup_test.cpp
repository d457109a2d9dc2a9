// How the view sets its list up: styles, columns, the row image, and a first update that the
// framework runs a second time.

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "tests/support/program/program_session.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"

using test_support::ProgramSession;
using test_support::Q;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

QStringList Columns(const framework::CListCtrl& list) {
    QStringList columns;
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        columns << Q(list.GetColumnHeading(i)) + " " + QString::number(list.GetColumnWidth(i));
    }
    return columns;
}

ZipArchive Files(int count) {
    ZipArchive archive;
    for (int i = 0; i < count; ++i) {
        ZipEntry entry;
        entry.name = "file" + std::to_string(100 + i) + ".txt";
        archive.entries.push_back(entry);
    }
    return archive;
}

TEST(ListSetup, ListStyles) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const framework::CListCtrl& list = session.View()->GetListCtrl();

    const std::uint32_t wanted =
        framework::LVS_REPORT | framework::LVS_SHOWSELALWAYS | framework::LVS_SORTASCENDING;
    ASSERT_EQ(list.GetStyle() & wanted, wanted);
    ASSERT_EQ(list.GetStyle() & framework::LVS_SINGLESEL, 0u);
    ASSERT_EQ(list.GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

TEST(ListSetup, ColumnsAfterStart) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    ASSERT_EQ(Columns(session.View()->GetListCtrl()),
              (QStringList{"Name 120", "Time 70", "Size 50"}));
}

TEST(ListSetup, SecondFirstUpdateAddsNoColumns) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    CDunmereUnzipView* view = session.View();

    view->OnInitialUpdate();

    ASSERT_EQ(Columns(view->GetListCtrl()), (QStringList{"Name 120", "Time 70", "Size 50"}));
    ASSERT_EQ(view->GetListCtrl().GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

struct NameColumnNarrowsForManyRowsRow {
    std::string name;
    int files;
    int nameWidth;
};

std::vector<NameColumnNarrowsForManyRowsRow> NameColumnNarrowsForManyRowsRows() {
    std::vector<NameColumnNarrowsForManyRowsRow> rows;
    rows.push_back({"14_rows", 14, 120});
    rows.push_back({"15_rows", 15, 107});
    return rows;
}

class NameColumnTest : public testing::TestWithParam<NameColumnNarrowsForManyRowsRow> {};

TEST_P(NameColumnTest, NarrowsForManyRows) {
    const NameColumnNarrowsForManyRowsRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("n.zip", Files(row.files))));

    const framework::CListCtrl& list = session.View()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), row.files);
    ASSERT_EQ(list.GetColumnWidth(0), row.nameWidth);
    ASSERT_EQ(list.GetColumnCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameColumnTest,
                         testing::ValuesIn(NameColumnNarrowsForManyRowsRows()),
                         test_support::RowName());

TEST(ListSetup, RowsShowTheRowImage) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("i.zip", Files(2))));

    const framework::CListCtrl& list = session.View()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_EQ(list.GetItemImage(0), 0);
    ASSERT_EQ(list.GetItemImage(1), 0);
}

}  // namespace
