// The open flow as a person meets it: Open through the file dialog, the rows that follow, a
// second archive, a cancelled dialog, failed opens with their message boxes, Close and Exit.

#include <QStringList>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/unzip_archive.h"
#include "framework/command_ids.h"
#include "framework/recent_file_list.h"
#include "platform/program_path.h"
#include "shell/dunmere_unzip_app.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "view/dunmere_unzip_view.h"
#include "workspace/listing_totals.h"

using test_support::DosDate;
using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::ProgramSession;
using test_view::Q;
using test_view::ToQStringList;

Q_DECLARE_METATYPE(test_support::ZipArchive)

namespace {

ZipEntry File(std::string name, std::size_t size, std::uint16_t date = DosDate(2002, 4, 15)) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::string(size, 'x');
    entry.dosDate = date;
    return entry;
}

ZipEntry Folder(std::string name) {
    ZipEntry entry;
    entry.name = std::move(name);
    return entry;
}

const QString kOpenFailure = "Unzip|File open failure!|30";

}  // namespace

class OpenFlowTest : public QObject {
    Q_OBJECT

  private slots:
    void listsTheArchive_data();
    void listsTheArchive();
    void secondArchiveReplacesTheFirst();
    void cancelledDialogKeepsTheRows();
    void failedOpen_data();
    void failedOpen();
    void failedOpenAfterASuccessfulOne();
    void pathTooLongForTheViewIsNotRemembered();
    void noWorkspacePathCreatesNothing();
    void closeEmptiesListAndWorkspace();
    void closeAfterCancelledDialogListsFromTheOpenArchive();
    void exitEmptiesWorkspaceAndEnds();
};

void OpenFlowTest::listsTheArchive_data() {
    QTest::addColumn<ZipArchive>("archive");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("entries out of name order")
        << ZipArchive{{File("zeta.txt", 5, DosDate(1999, 12, 31)), File("Alpha.txt", 1024),
                       File("beta.TXT", 2047, DosDate(2010, 1, 2))}}
        << QStringList{"Alpha.txt|02/04/15|1024b", "beta.TXT|10/01/02|1k", "zeta.txt|99/12/31|5b"};
    QTest::newRow("only folders") << ZipArchive{{Folder("docs/"), Folder("docs/sub/")}}
                                  << QStringList{};
    QTest::newRow("files inside folders")
        << ZipArchive{{Folder("src/"), File("src/main.c", 3), File("src/lib/util.c", 0)}}
        << QStringList{"main.c|02/04/15|3b", "util.c|02/04/15|0b"};
    QTest::newRow("same base name in two folders")
        << ZipArchive{{File("a/readme.txt", 10, DosDate(2001, 1, 2)), File("b/readme.txt", 20)}}
        << QStringList{"readme.txt|01/01/02|10b"};
    QTest::newRow("names differing in letter case")
        << ZipArchive{{File("Readme.txt", 7), File("README.TXT", 9)}}
        << QStringList{"Readme.txt|02/04/15|7b"};
}

void OpenFlowTest::listsTheArchive() {
    QFETCH(ZipArchive, archive);
    QFETCH(QStringList, rows);
    ProgramSession session;
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", archive);

    session.OpenThroughDialog(session.DevicePath(path));

    CDunmereUnzipView* view = session.View();
    QCOMPARE(ToQStringList(session.Rows()), rows);
    QVERIFY(view->IsArchiveOpened());
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
    QCOMPARE(g_nFileCount, static_cast<std::int32_t>(rows.size()));
    QCOMPARE(Q(view->GetZipPath()), Q(session.DevicePath(path)));
    QCOMPARE(session.WorkspaceFiles().size(), static_cast<std::size_t>(rows.size()));
    // The list follows the open: Close is offered once an archive is open.
    QVERIFY(session.IsEnabled(framework::ID_FILE_CLOSE));
}

void OpenFlowTest::secondArchiveReplacesTheFirst() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto first =
        session.WriteArchive("first.zip", {{File("one.txt", 1), File("two.txt", 2)}});
    const auto second = session.WriteArchive("second.zip", {{File("three.txt", 3)}});

    session.OpenThroughDialog(session.DevicePath(first));
    QCOMPARE(g_nTotalUnpacked, 3u);
    session.OpenThroughDialog(session.DevicePath(second));

    QCOMPARE(ToQStringList(session.Rows()), QStringList{"three.txt|02/04/15|3b"});
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), QStringList{"three.txt"});
    // The totals start again with each open.
    QCOMPARE(g_nFileCount, 1);
    QCOMPARE(g_nTotalUnpacked, 3u);
    QCOMPARE(g_nTotalPacked, 3u);
    QVERIFY(session.View()->IsArchiveOpened());
}

void OpenFlowTest::cancelledDialogKeepsTheRows() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});
    session.OpenThroughDialog(session.DevicePath(path));

    session.Host().QueueFileDialogAnswer(std::nullopt);
    QVERIFY(session.Command(framework::ID_FILE_OPEN));

    CDunmereUnzipView* view = session.View();
    QCOMPARE(ToQStringList(session.Rows()), QStringList{"kept.txt|02/04/15|4b"});
    QVERIFY(view->IsArchiveOpened());
    QVERIFY(view->GetZipPath().empty());
    QVERIFY(session.IsEnabled(framework::ID_FILE_CLOSE));
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
}

void OpenFlowTest::failedOpen_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("missing archive")
        << "missing"
        << QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure}
        << QStringList{};
    QTest::newRow("not a zip file")
        << "garbage"
        << QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure}
        << QStringList{};
    // The second entry's name is too long for a path in the workspace, so its placeholder
    // cannot be made; the first one was made before.
    QTest::newRow("partial placeholders") << "long name"
                                          << QStringList{"r1ivuva|Error opening output file(s)|10",
                                                         "Unzip|Unzip error|10", kOpenFailure}
                                          << QStringList{"first.txt|02/04/15|6b"};
}

void OpenFlowTest::failedOpen() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rows);
    ProgramSession session;
    QVERIFY(session.Start());
    std::filesystem::path path = session.Root() / "absent.zip";
    if (fixture == "garbage") {
        path = session.Root() / "garbage.zip";
        test_support::WriteBytes(path, "this is not an archive at all, only text\n");
    } else if (fixture == "long name") {
        path = session.WriteArchive("long.zip",
                                    {{File("first.txt", 6), File(std::string(250, 'n') + ".txt", 1),
                                      File("third.txt", 1)}});
    }
    const std::u16string devicePath = session.DevicePath(path);

    session.OpenThroughDialog(devicePath);

    CDunmereUnzipView* view = session.View();
    QCOMPARE(ToQStringList(session.MessageBoxes()), boxes);
    QCOMPARE(ToQStringList(session.Rows()), rows);
    QVERIFY(!view->IsArchiveOpened());
    QVERIFY(!session.IsEnabled(framework::ID_FILE_CLOSE));
    // Both recent lists took the path before the open failed.
    QCOMPARE(Q(view->GetRecentSlot(0)), Q(devicePath));
    QCOMPARE(Q((*session.App().GetRecentFileList())[0]), Q(devicePath));
}

void OpenFlowTest::failedOpenAfterASuccessfulOne() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto good = session.WriteArchive("good.zip", {{File("good.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(good));

    session.OpenThroughDialog(session.DevicePath(session.Root() / "gone.zip"));

    QCOMPARE(ToQStringList(session.Rows()), QStringList{});
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), QStringList{});
    QVERIFY(!session.View()->IsArchiveOpened());
    QCOMPARE(g_nFileCount, 0);
    QCOMPARE(g_nTotalUnpacked, 0u);
}

void OpenFlowTest::pathTooLongForTheViewIsNotRemembered() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto good = session.WriteArchive("good.zip", {{File("good.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(good));
    session.Host().ClearLog();
    const std::u16string tooLong = u"\\" + std::u16string(300, u'p') + u".zip";

    session.OpenThroughDialog(tooLong);

    CDunmereUnzipView* view = session.View();
    QVERIFY(view->GetZipPath().empty());
    QCOMPARE(Q(view->GetRecentSlot(0)), Q(session.DevicePath(good)));
    QCOMPARE(Q((*session.App().GetRecentFileList())[0]), Q(session.DevicePath(good)));
    QVERIFY(!view->IsArchiveOpened());
    QCOMPARE(
        ToQStringList(session.MessageBoxes()),
        (QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure}));
}

void OpenFlowTest::noWorkspacePathCreatesNothing() {
    ProgramSession session;
    // A folder that an earlier extraction left as the output directory, holding a file that
    // shares its name with an entry.
    const std::filesystem::path destination = session.Root() / "destination";
    std::filesystem::create_directories(destination);
    test_support::WriteBytes(destination / "kept.txt", "precious");
    std::string destinationBytes;
    for (const char16_t c : session.DevicePath(destination)) {
        destinationBytes += static_cast<char>(c);  // the temporary folder's path is ASCII
    }
    archive::CUnzipArchive().SetOutputDir(destinationBytes.c_str());
    // The program's path is too long for a workspace path beside it.
    platform::SetProgramPath(u"\\" + std::u16string(300, u'd') + u"\\dunmere-unzip");
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});

    session.OpenThroughDialog(session.DevicePath(path));

    QCOMPARE(QString::fromStdString(test_support::ReadBytes(destination / "kept.txt")),
             QString("precious"));
    QVERIFY(!session.View()->IsArchiveOpened());
    QVERIFY(session.View()->GetTempDir().empty());
    const QStringList boxes = ToQStringList(session.MessageBoxes());
    QVERIFY2(boxes.contains("Unzip|TempPath == null|0"), qPrintable(boxes.join(", ")));
    QCOMPARE(boxes.value(boxes.size() - 1), kOpenFailure);
}

void OpenFlowTest::closeAfterCancelledDialogListsFromTheOpenArchive() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});
    session.OpenThroughDialog(session.DevicePath(path));
    session.Host().QueueFileDialogAnswer(std::nullopt);
    QVERIFY(session.Command(framework::ID_FILE_OPEN));
    // A placeholder that cannot be deleted survives Close and is listed again.
    std::filesystem::permissions(session.Workspace() / "kept.txt",
                                 std::filesystem::perms::owner_read);

    QVERIFY(session.Command(framework::ID_FILE_CLOSE));

    // Its record still comes from the archive the listing was made from, although the cancelled
    // dialog emptied the chosen path.
    QCOMPARE(ToQStringList(session.Rows()), QStringList{"kept.txt|02/04/15|4b"});
    QCOMPARE(ToQStringList(session.MessageBoxes()), QStringList{});
    std::filesystem::permissions(session.Workspace() / "kept.txt",
                                 std::filesystem::perms::owner_all);
}

void OpenFlowTest::closeEmptiesListAndWorkspace() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("x.txt", 100), File("y.txt", 50)}});
    session.OpenThroughDialog(session.DevicePath(path));

    QVERIFY(session.Command(framework::ID_FILE_CLOSE));

    CDunmereUnzipView* view = session.View();
    QCOMPARE(ToQStringList(session.Rows()), QStringList{});
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), QStringList{});
    QVERIFY(!view->IsArchiveOpened());
    QCOMPARE(g_nFileCount, 0);
    // The sums of the closed archive stay until the next open; so does its path.
    QCOMPARE(g_nTotalUnpacked, 150u);
    QCOMPARE(g_nTotalPacked, 150u);
    QCOMPARE(Q(view->GetZipPath()), Q(session.DevicePath(path)));
    QVERIFY(!session.IsEnabled(framework::ID_FILE_CLOSE));
}

void OpenFlowTest::exitEmptiesWorkspaceAndEnds() {
    ProgramSession session;
    QVERIFY(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("x.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(path));
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), QStringList{"x.txt"});

    QVERIFY(session.Command(framework::ID_APP_EXIT));

    QVERIFY(!session.HasWindow());
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), QStringList{});
    QCOMPARE(session.Finish(), 0);
    QVERIFY(session.App().HasEnded());
}

QTEST_MAIN(OpenFlowTest)
#include "open_flow_test.moc"
