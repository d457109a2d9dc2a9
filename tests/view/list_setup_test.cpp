// How the view sets its list up: styles, columns, the row image, and a first update that the
// framework runs a second time.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAbstractScrollArea>

#include <QStringList>

#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "shell/main_frame.h"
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

// Checks the list that the view builds, through a started program session. Each test starts its
// own session and reads the list back through the view, so no state passes between tests. Column
// checks turn headings and widths into strings such as "Time 70" and compare them with widths
// worked out from the list's viewport. Tests that need rows write a generated archive and open it
// through the file dialog, as a user would.
QStringList Columns(const framework::CListCtrl& list) {
    QStringList columns;
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        columns << Q(list.GetColumnHeading(i)) + " " + QString::number(list.GetColumnWidth(i));
    }
    return columns;
}

// The width the list's rows get: its viewport, laid out as on a screen.
int RowsWidth(const ProgramSession& session) {
    // A resize or new rows can leave layout requests in Qt's queue; delivering them first keeps
    // the viewport from reporting an outdated width.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* area = qobject_cast<QAbstractScrollArea*>(session.View()->GetSafeHwnd());
    // With -1 a test that expects width - 120 compares against -121, which no column width
    // matches.
    return area != nullptr ? area->viewport()->width() : -1;
}

ZipArchive Files(int count) {
    ZipArchive archive;
    for (int i = 0; i < count; ++i) {
        ZipEntry entry;
        // Starting at 100 keeps the numbers at three digits for up to 900 files, so text order
        // equals creation order.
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
    // Masking lets the list carry further style bits; only these three must be set.
    ASSERT_EQ(list.GetStyle() & wanted, wanted);
    ASSERT_EQ(list.GetStyle() & framework::LVS_SINGLESEL, 0u);
    // Compared whole, so any additional extended style fails too.
    ASSERT_EQ(list.GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

// Name takes the width that Time and Size leave.
TEST(ListSetup, ColumnsAfterStart) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    const int width = RowsWidth(session);
    // 120 is Time 70 plus Size 50. The remainder must exceed Name's least width, also 120, or the
    // next check could not tell the two apart.
    ASSERT_GT(width - 120, 120);
    ASSERT_EQ(Columns(session.View()->GetListCtrl()),
              (QStringList{"Name " + QString::number(width - 120), "Time 70", "Size 50"}));
}

TEST(ListSetup, SecondFirstUpdateAddsNoColumns) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    CDunmereUnzipView* view = session.View();

    // Start has already set the columns up; inserting them again would give six entries instead of
    // three.
    view->OnInitialUpdate();

    ASSERT_EQ(
        Columns(view->GetListCtrl()),
        (QStringList{"Name " + QString::number(RowsWidth(session) - 120), "Time 70", "Size 50"}));
    ASSERT_EQ(view->GetListCtrl().GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

// In a window too narrow for the three, Name keeps its least width: 120, or 107 from 15 rows
// on, which leaves room for a scroll bar. `nameWidth` -1: the width Time and Size leave.
struct NameColumnNarrowsForManyRowsRow {
    std::string name;
    int files;
    int windowWidth;
    int nameWidth;
};

std::vector<NameColumnNarrowsForManyRowsRow> NameColumnNarrowsForManyRowsRows() {
    std::vector<NameColumnNarrowsForManyRowsRow> rows;
    // 14 and 15 files in the same window pin the exact row count where the width changes.
    rows.push_back({"14_rows", 14, 200, 120});
    rows.push_back({"15_rows", 15, 200, 107});
    rows.push_back({"15_rows_in_a_wide_window", 15, 900, -1});
    return rows;
}

class NameColumnTest : public testing::TestWithParam<NameColumnNarrowsForManyRowsRow> {};

TEST_P(NameColumnTest, NarrowsForManyRows) {
    const NameColumnNarrowsForManyRowsRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    // Resized before opening, so the rows arrive in a list that already has the narrow or wide
    // size.
    session.Frame()->ResizeWindow(row.windowWidth, 400);

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("n.zip", Files(row.files))));

    const framework::CListCtrl& list = session.View()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), row.files);
    const int width = RowsWidth(session);
    // The viewport is measured after the rows are in, so the expected width reflects the filled
    // list.
    ASSERT_EQ(list.GetColumnWidth(0), row.nameWidth >= 0 ? row.nameWidth : width - 120);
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
    // Confirms that rows 0 and 1 exist before their images are read.
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_EQ(list.GetItemImage(0), 0);
    ASSERT_EQ(list.GetItemImage(1), 0);
}

}  // namespace
