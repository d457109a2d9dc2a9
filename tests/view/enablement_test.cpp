// Which commands the File menu and the command bar offer, state by state.

#include <QtTest>

#include <string>

#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "tests/view/support/program_session.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::ProgramSession;

namespace {

ZipEntry File(std::string name) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = "data";
    return entry;
}

// Brings a fresh session into the named state.
void EnterState(ProgramSession& session, const QString& state) {
    ZipArchive archive{{File("a.txt"), File("b.txt"), File("c.txt")}};
    if (state.contains("comment")) {
        archive.comment = "a comment";
    }
    if (state.contains("failed")) {
        // The second placeholder cannot be made: its name is too long for the workspace.
        archive.entries[1].name = std::string(250, 'n');
    }
    if (state.contains("folders")) {
        ZipEntry folder;
        folder.name = "only/";
        archive = ZipArchive{{folder}};
    }
    if (state != "no archive") {
        session.OpenThroughDialog(session.DevicePath(session.WriteArchive("state.zip", archive)));
    }
    framework::CListCtrl& list = session.View()->GetListCtrl();
    const int selected = state.contains("two selected") ? 2 : state.contains("selected") ? 1 : 0;
    for (int i = 0; i < selected; ++i) {
        list.SetItemState(i, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    if (state.contains("closed")) {
        QVERIFY(session.Command(framework::ID_FILE_CLOSE));
    }
    if (state.contains("cancelled")) {
        session.Host().QueueFileDialogAnswer(std::nullopt);
        QVERIFY(session.Command(framework::ID_FILE_OPEN));
    }
}

}  // namespace

class EnablementTest : public QObject {
    Q_OBJECT

  private slots:
    void commandStates_data();
    void commandStates();
};

void EnablementTest::commandStates_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("extractAll");
    QTest::addColumn<bool>("archiveProperty");
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("extract");
    QTest::addColumn<bool>("comment");

    // state                                       close  all    prop   view   extr   comment
    QTest::newRow("no archive") << "no archive" << false << false << false << false << false
                                << false;
    QTest::newRow("open, nothing selected")
        << "open" << true << true << true << false << false << false;
    QTest::newRow("open, one row selected")
        << "open, selected" << true << true << true << true << true << false;
    QTest::newRow("open, two rows selected")
        << "open, two selected" << true << true << true << true << true << false;
    QTest::newRow("open with a comment")
        << "open, comment" << true << true << true << false << false << true;
    QTest::newRow("only folders listed")
        << "open, folders" << true << true << true << false << false << false;
    QTest::newRow("failed open, placeholder selected")
        << "failed, selected" << false << false << false << false << false << false;
    QTest::newRow("closed after a selection")
        << "open, comment, selected, closed" << false << false << false << false << false << false;
    QTest::newRow("open dialog cancelled, row selected")
        << "open, selected, cancelled" << true << true << true << true << true << false;
}

void EnablementTest::commandStates() {
    QFETCH(QString, state);
    QFETCH(bool, close);
    QFETCH(bool, extractAll);
    QFETCH(bool, archiveProperty);
    QFETCH(bool, view);
    QFETCH(bool, extract);
    QFETCH(bool, comment);
    ProgramSession session;
    QVERIFY(session.Start());
    EnterState(session, state);

    QCOMPARE(session.IsEnabled(framework::ID_FILE_CLOSE), close);
    QCOMPARE(session.IsEnabled(ids::ID_FILE_EXTRACT_ALL), extractAll);
    QCOMPARE(session.IsEnabled(ids::ID_ARCHIVE_PROPERTY), archiveProperty);
    QCOMPARE(session.IsEnabled(ids::ID_FILE_VIEW), view);
    QCOMPARE(session.IsEnabled(ids::ID_FILE_EXTRACT), extract);
    QCOMPARE(session.IsEnabled(ids::ID_FILE_COMMENT), comment);
    // Commands without a rule are always offered, since the view handles them.
    QVERIFY(session.IsEnabled(framework::ID_FILE_OPEN));
    QVERIFY(session.IsEnabled(ids::ID_FILE_ABOUT));
    QVERIFY(session.IsEnabled(framework::ID_APP_EXIT));
    QVERIFY(session.IsEnabled(ids::ID_FILE_PROPERTY));
}

QTEST_MAIN(EnablementTest)
#include "enablement_test.moc"
