// What the window keeps from one run to the next: its size and the widths of the list's
// columns, restored on the next start; a damaged record is passed over. And the list's header as
// a person drags and clicks it with the mouse: Name takes whatever width a dragged edge leaves,
// the rows sort by a clicked column, the header shows the arrow, and a second click reverses.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/window_settings.h"

using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

int RowsWidth(const ProgramSession& session) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return qobject_cast<QAbstractScrollArea*>(session.View()->GetSafeHwnd())->viewport()->width();
}

std::vector<int> Widths(const ProgramSession& session) {
    const framework::CListCtrl& list = session.View()->GetListCtrl();
    std::vector<int> widths;
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        widths.push_back(list.GetColumnWidth(i));
    }
    return widths;
}

TEST(WindowSettings, SizeAndColumnsComeBackOnTheNextStart) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    session.Frame()->ResizeWindow(900, 700);
    session.View()->GetListCtrl().SetColumnWidth(1, 95);
    session.View()->GetListCtrl().SetColumnWidth(2, 64);
    session.Shutdown();

    ASSERT_TRUE(session.Start());
    session.Frame()->Widget()->show();
    ASSERT_EQ(session.Frame()->Widget()->size(), QSize(900, 700));
    const int width = RowsWidth(session);
    ASSERT_EQ(Widths(session), (std::vector<int>{width - 95 - 64, 95, 64}));
}

struct DamagedRow {
    std::string name;
    std::u16string columns;
    std::u16string window;
};

std::vector<DamagedRow> DamagedRows() {
    return {{"not_numbers", u"abc,70,50", u"!!!"},
            {"too_few", u"70,50", u""},
            {"zero_width", u"0,70,50", u"AAAA"},
            {"far_too_wide", u"100,99999,50", u"bm90IGEgZ2VvbWV0cnk="}};
}

class DamagedWindowSettingsTest : public testing::TestWithParam<DamagedRow> {};

// A record the program cannot use leaves the first size and the columns' own widths.
TEST_P(DamagedWindowSettingsTest, LeaveTheFirstSizeAndColumnWidths) {
    ProgramSession session;
    ASSERT_TRUE(platform::registry::SetStringValues(
        platform::registry::Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Settings",
        {{std::u16string(view::kColumnWidthsEntry), GetParam().columns},
         {std::u16string(view::kWindowEntry), GetParam().window}}));
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(session.Frame()->Widget()->size(), QSize(640, 480));
    const int width = RowsWidth(session);
    ASSERT_EQ(Widths(session), (std::vector<int>{width - 120, 70, 50}));
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedWindowSettingsTest, testing::ValuesIn(DamagedRows()),
                         test_support::RowName());

// A person's drag of the header edge at the right of column `edge` by `dx` pixels, in steps as
// a mouse moves: pressed on the edge's last pixel, moved, released.
void DragColumnEdge(QHeaderView* header, int edge, int dx) {
    QWidget* viewport = header->viewport();
    const int y = header->height() / 2;
    const QPoint from(header->sectionViewportPosition(edge) + header->sectionSize(edge) - 1, y);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = from + QPoint(dx * step / kSteps, 0);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

struct DraggedEdgeRow {
    std::string name;
    int edge;  // the column whose right edge is dragged
    int dx;
    // What the person made of Time and Size (70 and 50 before); a negative Time is all that
    // Name's least width (120) and Size leave.
    int time;
    int size;
};

std::vector<DraggedEdgeRow> DraggedEdgeRows() {
    return {{"Time_narrowed", 1, -30, 40, 50},
            {"Time_widened", 1, 45, 115, 50},
            {"Size_narrowed", 2, -20, 70, 30},
            {"Size_widened", 2, 35, 70, 85},
            {"Name_edge_left", 0, -60, 130, 50},
            {"Name_edge_right", 0, 30, 40, 50},
            {"Name_edge_past_its_least_width", 0, -600, -1, 50}};
}

class DraggedEdgeTest : public testing::TestWithParam<DraggedEdgeRow> {};

// Name takes what the others leave, however the person drags an edge; the widths stay through
// the opens of archives and come back on the next start, with an archive on its command line.
TEST_P(DraggedEdgeTest, NameFillsTheRestAndTheWidthsComeBack) {
    const DraggedEdgeRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::filesystem::path archive =
        session.WriteArchive("a.zip", ZipArchive{{File("a.txt", "1"), File("b.txt", "22")}});
    QMainWindow* window = session.Frame()->Widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int width = RowsWidth(session);
    ASSERT_EQ(Widths(session), (std::vector<int>{width - 120, 70, 50}));
    auto* tree = qobject_cast<QTreeView*>(session.View()->GetSafeHwnd());

    DragColumnEdge(tree->header(), row.edge, row.dx);

    const int time = row.time >= 0 ? row.time : width - 120 - row.size;
    ASSERT_EQ(Widths(session), (std::vector<int>{width - time - row.size, time, row.size}));
    session.OpenThroughDialog(session.DevicePath(archive));
    ASSERT_EQ(session.Rows().size(), std::size_t{2});
    ASSERT_EQ(Widths(session), (std::vector<int>{width - time - row.size, time, row.size}));
    session.Shutdown();
    ASSERT_TRUE(session.Start({platform::HostBytesToUtf16(archive.string())}));
    // The archive opens after the window's first paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.App().HasPendingArchive(); }));
    ASSERT_EQ(session.Rows().size(), std::size_t{2});
    ASSERT_EQ(Widths(session),
              (std::vector<int>{RowsWidth(session) - time - row.size, time, row.size}));
}

INSTANTIATE_TEST_SUITE_P(Edges, DraggedEdgeTest, testing::ValuesIn(DraggedEdgeRows()),
                         test_support::RowName());

QStringList Names(const ProgramSession& session) {
    QStringList names;
    const framework::CListCtrl& list = session.View()->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        names << Q(list.GetItemText(row, 0));
    }
    return names;
}

TEST(WindowSettings, HeaderClicksSortAndShowTheArrow) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    ZipArchive zip{{File("b10.txt", "12345"), File("B9.txt", "1"), File("a.txt", "123")}};
    zip.entries[0].dosDate = test_support::DosDate(2001, 1, 1);
    zip.entries[1].dosDate = test_support::DosDate(1999, 1, 1);
    zip.entries[2].dosDate = test_support::DosDate(2003, 1, 1);
    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("s.zip", zip)));
    QMainWindow* window = session.Frame()->Widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* tree = qobject_cast<QTreeView*>(session.View()->GetSafeHwnd());
    QHeaderView* header = tree->header();
    const auto click = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };

    // The list's own order first, with no arrow.
    ASSERT_EQ(Names(session), (QStringList{"a.txt", "b10.txt", "B9.txt"}));
    ASSERT_FALSE(header->isSortIndicatorShown());
    click(0);
    ASSERT_EQ(Names(session), (QStringList{"a.txt", "B9.txt", "b10.txt"}));
    ASSERT_TRUE(header->isSortIndicatorShown());
    ASSERT_EQ(header->sortIndicatorSection(), 0);
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(0);
    ASSERT_EQ(Names(session), (QStringList{"b10.txt", "B9.txt", "a.txt"}));
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    click(1);
    ASSERT_EQ(Names(session), (QStringList{"B9.txt", "b10.txt", "a.txt"}));
    ASSERT_EQ(header->sortIndicatorSection(), 1);
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(2);
    ASSERT_EQ(Names(session), (QStringList{"B9.txt", "a.txt", "b10.txt"}));
    click(2);
    ASSERT_EQ(Names(session), (QStringList{"b10.txt", "a.txt", "B9.txt"}));
}

}  // namespace
