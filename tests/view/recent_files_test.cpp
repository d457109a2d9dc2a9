// The two recent lists: the framework's, which the File menu shows and the registry keeps, and
// the view's four expectedSlots, which the recent commands open.

#include <QStringList>
#include <QtTest>

#include <array>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/recent_file_list.h"
#include "platform/registry/registry.h"
#include "shell/dunmere_unzip_app.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"

using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::ProgramSession;
using test_view::Q;
using test_view::ToQStringList;

namespace {

// An archive named `stem`.zip holding one file `stem`.txt, so its rows say which one is open.
std::u16string WriteNamedArchive(ProgramSession& session, const std::string& stem) {
    ZipEntry entry;
    entry.name = stem + ".txt";
    entry.data = "1";
    return session.DevicePath(session.WriteArchive(stem + ".zip", ZipArchive{{entry}}));
}

// Writes a1.zip, a2.zip and a3.zip and opens them in that order; returns their paths.
std::array<std::u16string, 3> OpenThreeArchives(ProgramSession& session) {
    std::array<std::u16string, 3> paths{WriteNamedArchive(session, "a1"),
                                        WriteNamedArchive(session, "a2"),
                                        WriteNamedArchive(session, "a3")};
    for (const std::u16string& path : paths) {
        session.OpenThroughDialog(path);
    }
    return paths;
}

QStringList ViewSlots(const ProgramSession& session) {
    QStringList expectedSlots;
    for (int i = 0; i < view::kRecentFileCount; ++i) {
        expectedSlots << Q(session.View()->GetRecentSlot(i));
    }
    return expectedSlots;
}

QStringList FrameworkList(ProgramSession& session) {
    QStringList entries;
    const framework::CRecentFileList* list = session.App().GetRecentFileList();
    // Unused entries are empty.
    for (int i = 0; i < list->GetSize() && !(*list)[i].empty(); ++i) {
        entries << Q((*list)[i]);
    }
    return entries;
}

// The File menu's recent items, "ID LABEL" each, in menu order.
QStringList RecentMenuItems(ProgramSession& session) {
    QStringList items;
    for (const std::string& item : session.FileMenu()) {
        const auto space = item.find_last_of(' ');
        const QString id = QString::fromStdString(item.substr(space + 1));
        if (id.toUInt() >= framework::ID_FILE_MRU_FILE1 &&
            id.toUInt() <= framework::ID_FILE_MRU_FILE4) {
            items << id + " " + QString::fromStdString(item.substr(0, space));
        }
    }
    return items;
}

QString OpenRow(const std::string& stem) {
    return QString::fromStdString(stem + ".txt|02/04/15|1b");
}

}  // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void firstRunWithoutTheKey();
    void fiveArchivesKeepTheLastFour();
    void reopeningTheThirdMovesOnlyTheMenu();
    void openingFromTheMenuReordersNeither();
    void letterCaseOfAMissingArchiveMakesANewViewEntry();
    void typedLetterCaseOpensTheArchiveUnderItsOwnSpelling();
    void nextStartFindsTheRecentArchives();
    void slotsReadFromTheRegistry_data();
    void slotsReadFromTheRegistry();
    void recentCommandOnAnEmptySlotFails();
};

void RecentFilesTest::firstRunWithoutTheKey() {
    ProgramSession session;
    QVERIFY(session.Start());

    QCOMPARE(ViewSlots(session), (QStringList{"", "", "", ""}));
    QVERIFY(session.FileMenu().size() > 3);
    QCOMPARE(QString::fromStdString(session.FileMenu()[3]), QString("Recent files 57616 (grayed)"));
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
    QCOMPARE(ToQStringList(session.Rows()), QStringList{});
}

void RecentFilesTest::fiveArchivesKeepTheLastFour() {
    ProgramSession session;
    QVERIFY(session.Start());
    QStringList paths;
    for (const char* stem : {"a1", "a2", "a3", "a4", "a5"}) {
        const std::u16string path = WriteNamedArchive(session, stem);
        paths << Q(path);
        session.OpenThroughDialog(path);
    }

    const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
    QCOMPARE(ViewSlots(session), newestFirst);
    QCOMPARE(FrameworkList(session), newestFirst);
    const QStringList menu = RecentMenuItems(session);
    QCOMPARE(menu.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(menu[i].startsWith(QString::number(framework::ID_FILE_MRU_FILE1 + i) + " "),
                 qPrintable(menu[i]));
        QVERIFY2(menu[i].endsWith(QString("a%1.zip").arg(5 - i)), qPrintable(menu[i]));
    }
}

void RecentFilesTest::reopeningTheThirdMovesOnlyTheMenu() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto [a1, a2, a3] = OpenThreeArchives(session);

    session.OpenThroughDialog(a1);

    QCOMPARE(FrameworkList(session), (QStringList{Q(a1), Q(a3), Q(a2)}));
    QCOMPARE(ViewSlots(session), (QStringList{Q(a3), Q(a2), Q(a1), ""}));
    QVERIFY(RecentMenuItems(session).value(0).endsWith("a1.zip"));
    // The first menu item is labelled a1 but opens the view's slot 0.
    QVERIFY(session.Command(framework::ID_FILE_MRU_FILE1));
    QCOMPARE(ToQStringList(session.Rows()), QStringList{OpenRow("a3")});
    QCOMPARE(Q(session.View()->GetZipPath()), Q(a3));
}

void RecentFilesTest::openingFromTheMenuReordersNeither() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto [a1, a2, a3] = OpenThreeArchives(session);

    QVERIFY(session.Command(framework::ID_FILE_MRU_FILE1 + 2));

    QCOMPARE(ToQStringList(session.Rows()), QStringList{OpenRow("a1")});
    QVERIFY(session.View()->IsArchiveOpened());
    QCOMPARE(ViewSlots(session), (QStringList{Q(a3), Q(a2), Q(a1), ""}));
    QCOMPARE(FrameworkList(session), (QStringList{Q(a3), Q(a2), Q(a1)}));
}

void RecentFilesTest::letterCaseOfAMissingArchiveMakesANewViewEntry() {
    ProgramSession session;
    QVERIFY(session.Start());
    // No file has either spelling, so each is kept as typed.
    const std::u16string path = session.DevicePath(session.Root() / "Mixed.zip");
    std::u16string otherCase = path;
    otherCase.replace(otherCase.size() - 9, 9, u"MIXED.ZIP");

    session.OpenThroughDialog(path);
    session.OpenThroughDialog(otherCase);

    QCOMPARE(ViewSlots(session), (QStringList{Q(otherCase), Q(path), "", ""}));
    // The framework's list compares paths as the device does, without letter case.
    QCOMPARE(FrameworkList(session), QStringList{Q(otherCase)});
}

void RecentFilesTest::typedLetterCaseOpensTheArchiveUnderItsOwnSpelling() {
    ProgramSession session;
    QVERIFY(session.Start());
    const std::u16string path = WriteNamedArchive(session, "Mixed");
    std::u16string otherCase = path;
    otherCase.replace(otherCase.size() - 9, 9, u"MIXED.ZIP");

    session.OpenThroughDialog(otherCase);
    QCOMPARE(ToQStringList(session.Rows()).size(), 1);
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
    session.OpenThroughDialog(path);

    QCOMPARE(ViewSlots(session), (QStringList{Q(path), "", "", ""}));
    QCOMPARE(FrameworkList(session), QStringList{Q(path)});
}

void RecentFilesTest::nextStartFindsTheRecentArchives() {
    ProgramSession session;
    QVERIFY(session.Start());
    const std::u16string a1 = WriteNamedArchive(session, "a1");
    const std::u16string a2 = WriteNamedArchive(session, "a2");
    session.OpenThroughDialog(a1);
    session.OpenThroughDialog(a2);
    QVERIFY(session.Command(framework::ID_APP_EXIT));
    QCOMPARE(session.Finish(), 0);

    QVERIFY(session.Start());

    QCOMPARE(ViewSlots(session), (QStringList{Q(a2), Q(a1), "", ""}));
    QCOMPARE(FrameworkList(session), (QStringList{Q(a2), Q(a1)}));
    QCOMPARE(RecentMenuItems(session).size(), 2);
    QVERIFY(session.Command(framework::ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(ToQStringList(session.Rows()), QStringList{OpenRow("a1")});
}

void RecentFilesTest::slotsReadFromTheRegistry_data() {
    QTest::addColumn<QStringList>("stored");  // File1..File4, "-" for a missing value
    QTest::addColumn<QStringList>("expectedSlots");

    const QString longest = "\\" + QString(258, 'x');
    QTest::newRow("all four") << QStringList{"\\a", "\\b", "\\c", "\\d"}
                              << QStringList{"\\a", "\\b", "\\c", "\\d"};
    QTest::newRow("a value missing")
        << QStringList{"\\a", "-", "\\c", "-"} << QStringList{"\\a", "", "\\c", ""};
    QTest::newRow("longest path that fits")
        << QStringList{longest, "-", "-", "-"} << QStringList{longest, "", "", ""};
    QTest::newRow("path too long for a slot")
        << QStringList{longest + "y", "\\b", "-", "-"} << QStringList{"", "\\b", "", ""};
}

void RecentFilesTest::slotsReadFromTheRegistry() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expectedSlots);
    ProgramSession session;
    std::vector<std::pair<std::u16string, std::u16string>> values;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i] != "-") {
            values.emplace_back(u"File" + QString::number(i + 1).toStdU16String(),
                                stored[i].toStdU16String());
        }
    }
    QVERIFY(platform::registry::SetStringValues(platform::registry::Hive::CurrentUser,
                                                view::kRecentFileListKey, values));

    QVERIFY(session.Start());

    QCOMPARE(ViewSlots(session), expectedSlots);
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
}

void RecentFilesTest::recentCommandOnAnEmptySlotFails() {
    ProgramSession session;
    QVERIFY(platform::registry::SetStringValues(platform::registry::Hive::CurrentUser,
                                                view::kRecentFileListKey,
                                                {{u"File1", WriteNamedArchive(session, "a1")}}));
    QVERIFY(session.Start());

    QVERIFY(session.Command(framework::ID_FILE_MRU_FILE1 + 1));

    QCOMPARE(ToQStringList(session.MessageBoxes()),
             (QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                          "Unzip|File open failure!|30"}));
    QVERIFY(!session.View()->IsArchiveOpened());
}

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
