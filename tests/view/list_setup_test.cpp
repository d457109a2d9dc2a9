// How the view sets its list up: styles, columns, the row image, and a first update that the
// framework runs a second time.

#include <QStringList>
#include <QtTest>

#include <string>

#include "framework/list_ctrl.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "view/dunmere_unzip_view.h"

using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::ProgramSession;
using test_view::Q;

namespace {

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

}  // namespace

class ListSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void listStyles();
    void columnsAfterStart();
    void secondFirstUpdateAddsNoColumns();
    void nameColumnNarrowsForManyRows_data();
    void nameColumnNarrowsForManyRows();
    void rowsShowTheRowImage();
};

void ListSetupTest::listStyles() {
    ProgramSession session;
    QVERIFY(session.Start());
    const framework::CListCtrl& list = session.View()->GetListCtrl();

    const std::uint32_t wanted =
        framework::LVS_REPORT | framework::LVS_SHOWSELALWAYS | framework::LVS_SORTASCENDING;
    QCOMPARE(list.GetStyle() & wanted, wanted);
    QCOMPARE(list.GetStyle() & framework::LVS_SINGLESEL, 0u);
    QCOMPARE(list.GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

void ListSetupTest::columnsAfterStart() {
    ProgramSession session;
    QVERIFY(session.Start());

    QCOMPARE(Columns(session.View()->GetListCtrl()),
             (QStringList{"Name 120", "Time 70", "Size 50"}));
}

void ListSetupTest::secondFirstUpdateAddsNoColumns() {
    ProgramSession session;
    QVERIFY(session.Start());
    CDunmereUnzipView* view = session.View();

    view->OnInitialUpdate();

    QCOMPARE(Columns(view->GetListCtrl()), (QStringList{"Name 120", "Time 70", "Size 50"}));
    QCOMPARE(view->GetListCtrl().GetExtendedStyle(), framework::LVS_EX_FULLROWSELECT);
}

void ListSetupTest::nameColumnNarrowsForManyRows_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("nameWidth");
    QTest::newRow("14 rows") << 14 << 120;
    QTest::newRow("15 rows") << 15 << 107;
}

void ListSetupTest::nameColumnNarrowsForManyRows() {
    QFETCH(int, files);
    QFETCH(int, nameWidth);
    ProgramSession session;
    QVERIFY(session.Start());

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("n.zip", Files(files))));

    const framework::CListCtrl& list = session.View()->GetListCtrl();
    QCOMPARE(list.GetItemCount(), files);
    QCOMPARE(list.GetColumnWidth(0), nameWidth);
    QCOMPARE(list.GetColumnCount(), 3);
}

void ListSetupTest::rowsShowTheRowImage() {
    ProgramSession session;
    QVERIFY(session.Start());

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("i.zip", Files(2))));

    const framework::CListCtrl& list = session.View()->GetListCtrl();
    QCOMPARE(list.GetItemCount(), 2);
    QCOMPARE(list.GetItemImage(0), 0);
    QCOMPARE(list.GetItemImage(1), 0);
}

QTEST_MAIN(ListSetupTest)
#include "list_setup_test.moc"
