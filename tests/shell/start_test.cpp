// The program as it starts and ends: the window with its command bar and tooltips, an archive
// named on the command line, the About box, and the ways out (close button, low-memory request).

#include <QMainWindow>
#include <QStringList>
#include <QToolBar>
#include <QtTest>

#include <unistd.h>

#include <string>

#include "framework/command_bar.h"
#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "framework/recent_file_list.h"
#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "view/command_bar_tooltips.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::CCommandBar;
using test_support::ZipArchive;
using test_support::ZipEntry;
using test_view::ProgramSession;
using test_view::Q;
using test_view::ToQStringList;

namespace {

ZipArchive TwoFiles() {
    ZipEntry one;
    one.name = "one.txt";
    one.data = "1";
    ZipEntry two;
    two.name = "two.txt";
    two.data = "22";
    return ZipArchive{{two, one}};
}

const QStringList kTwoRows{"one.txt|02/04/15|1b", "two.txt|02/04/15|2b"};

// The command bar's items: "menu TEXT", "button ID image N", "separator", "close".
QStringList BarItems(CMainFrame& frame) {
    QStringList items;
    for (const CCommandBar::Item& item : frame.GetCommandBar()->Items()) {
        switch (item.kind) {
            case CCommandBar::ItemKind::Menu:
                items << "menu " + Q(item.text);
                break;
            case CCommandBar::ItemKind::Button:
                items << QString("button %1 image %2").arg(item.id).arg(item.image);
                break;
            case CCommandBar::ItemKind::Separator:
                items << "separator";
                break;
            case CCommandBar::ItemKind::Close:
                items << "close";
                break;
            case CCommandBar::ItemKind::Help:
                items << "help";
                break;
            case CCommandBar::ItemKind::Ok:
                items << "ok";
                break;
        }
    }
    return items;
}

bool ButtonEnabled(CMainFrame& frame, framework::CommandId id) {
    for (const CCommandBar::Item& item : frame.GetCommandBar()->Items()) {
        if (item.kind == CCommandBar::ItemKind::Button && item.id == id) {
            return item.enabled;
        }
    }
    return false;
}

}  // namespace

class StartTest : public QObject {
    Q_OBJECT

  private slots:
    void windowAfterStart();
    void windowOpensAtADesktopSize();
    void toolTips_data();
    void toolTips();
    void toolTipTextsLiveWithTheFrame();
    void buttonsFollowTheView();
    void archiveOnTheCommandLine_data();
    void archiveOnTheCommandLine();
    void aboutBox_data();
    void aboutBox();
    void waysOutThatKeepTheWorkspace_data();
    void waysOutThatKeepTheWorkspace();
};

void StartTest::windowAfterStart() {
    ProgramSession session;
    QVERIFY(session.Start());
    CMainFrame* frame = session.Frame();
    QVERIFY(frame != nullptr);

    QVERIFY(frame->IsWindowVisible());
    QCOMPARE(Q(frame->GetWindowText()), QString("Unzip"));
    QCOMPARE(BarItems(*frame),
             (QStringList{"menu File", "button 57601 image 0", "button 57602 image 1", "separator",
                          "button 32774 image 2", "button 32775 image 3", "button 32776 image 4",
                          "close"}));
    QCOMPARE(ToQStringList(session.FileMenu()),
             (QStringList{"Open... 57601", "Close 57602 (grayed)", "-",
                          "Recent files 57616 (grayed)", "-", "About... 32773", "Exit 57665"}));
    QCOMPARE(ToQStringList(session.Rows()), QStringList{});
    QVERIFY(!session.View()->IsArchiveOpened());
}

void StartTest::windowOpensAtADesktopSize() {
    ProgramSession session;
    QVERIFY(session.Start());
    QMainWindow* window = session.Frame()->Widget();
    QWidget* list = session.View()->GetSafeHwnd();
    QWidget* bar = session.Frame()->GetCommandBar()->Widget();
    QVERIFY(window != nullptr && list != nullptr && bar != nullptr);
    // Laid out as it would be on a screen before it is painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QCOMPARE(window->size(), QSize(360, 480));
    // The list is the client area: the whole width, and the height the command bar leaves.
    QCOMPARE(window->centralWidget(), list);
    QCOMPARE(list->width(), window->width());
    QCOMPARE(list->height() + bar->height(), window->height());
    // The columns keep their own widths in the wider list.
    const framework::CListCtrl& columns = session.View()->GetListCtrl();
    QCOMPARE(columns.GetColumnWidth(0), 120);
    QCOMPARE(columns.GetColumnWidth(1), 70);
    QCOMPARE(columns.GetColumnWidth(2), 50);
}

void StartTest::toolTips_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("File menu") << 0 << "File";
    QTest::newRow("Open") << 1 << "Open file";
    QTest::newRow("Close") << 2 << "Close file";
    QTest::newRow("separator") << 3 << "";
    QTest::newRow("View") << 4 << "View selected file";
    QTest::newRow("Extract") << 5 << "Extract selected files";
    QTest::newRow("Extract all") << 6 << "Extract all files";
    QTest::newRow("close button") << 7 << "";
}

void StartTest::toolTips() {
    QFETCH(int, position);
    QFETCH(QString, tooltip);
    ProgramSession session;
    QVERIFY(session.Start());
    CCommandBar* bar = session.Frame()->GetCommandBar();

    QVERIFY((bar->GetBarStyle() & framework::CBRS_TOOLTIPS) != 0);
    const std::vector<CCommandBar::Item> items = bar->Items();
    QVERIFY(position < static_cast<int>(items.size()));
    QCOMPARE(Q(items[static_cast<std::size_t>(position)].tooltip), tooltip);
}

void StartTest::toolTipTextsLiveWithTheFrame() {
    ProgramSession session;
    QVERIFY(session.Start());
    QStringList texts;
    for (const auto& text : g_pszToolTips) {
        texts << (text ? QString::fromUtf16(text.get()) : QString("(null)"));
    }
    QCOMPARE(texts, (QStringList{"File", "Open file", "Close file", "View selected file",
                                 "Extract selected files", "Extract all files"}));

    session.Frame()->Close();

    for (const auto& text : g_pszToolTips) {
        QVERIFY(!text);
    }
}

void StartTest::buttonsFollowTheView() {
    ProgramSession session;
    QVERIFY(session.Start());
    CMainFrame& frame = *session.Frame();
    QVERIFY(ButtonEnabled(frame, framework::ID_FILE_OPEN));
    QVERIFY(!ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    QVERIFY(!ButtonEnabled(frame, ids::ID_FILE_EXTRACT_ALL));

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("a.zip", TwoFiles())));
    QVERIFY(ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    QVERIFY(ButtonEnabled(frame, ids::ID_FILE_EXTRACT_ALL));
    QVERIFY(!ButtonEnabled(frame, ids::ID_FILE_VIEW));

    // A selection change refreshes the bar.
    session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    QVERIFY(ButtonEnabled(frame, ids::ID_FILE_VIEW));
    QVERIFY(ButtonEnabled(frame, ids::ID_FILE_EXTRACT));

    QVERIFY(session.Command(framework::ID_FILE_CLOSE));
    QVERIFY(!ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    QVERIFY(!ButtonEnabled(frame, ids::ID_FILE_VIEW));
}

void StartTest::archiveOnTheCommandLine_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("absolute host path") << "absolute" << kTwoRows << QStringList{};
    QTest::newRow("relative host path") << "relative" << kTwoRows << QStringList{};
    QTest::newRow("relative path with dot-dot") << "dotdot" << kTwoRows << QStringList{};
    // Found whatever its letter case, and remembered under the file's own spelling.
    QTest::newRow("path in another letter case") << "other case" << kTwoRows << QStringList{};
    QTest::newRow("missing archive")
        << "missing" << QStringList{}
        << QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                       "Unzip|File open failure!|30"};
}

void StartTest::archiveOnTheCommandLine() {
    QFETCH(QString, form);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, boxes);
    ProgramSession session;
    const auto archive = session.WriteArchive("cmd line.zip", TwoFiles());
    std::filesystem::create_directories(session.Root() / "sub");
    std::string argument = archive.string();
    std::filesystem::path expected = archive;
    if (form == "relative") {
        argument = "cmd line.zip";
    } else if (form == "dotdot") {
        argument = "../sub/../cmd line.zip";
    } else if (form == "other case") {
        argument = (session.Root() / "CMD LINE.ZIP").string();
    } else if (form == "missing") {
        argument = "absent.zip";
        expected = session.Root() / "absent.zip";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(form == "dotdot" ? session.Root() / "sub" : session.Root());
    const bool started = session.Start({platform::HostBytesToUtf16(argument)});
    std::filesystem::current_path(previous);
    QVERIFY(started);
    // A relative path was taken against the folder current at the start; the open follows the
    // window's first paint.
    QTRY_VERIFY(!session.App().HasPendingArchive());

    CDunmereUnzipView* view = session.View();
    QCOMPARE(ToQStringList(session.Rows()), rows);
    QCOMPARE(ToQStringList(session.MessageBoxes()), boxes);
    QCOMPARE(view->IsArchiveOpened(), rows.size() != 0);
    // The same steps as a path chosen in the Open dialog: both recent lists hold it.
    const QString device = Q(session.DevicePath(expected));
    QCOMPARE(Q(view->GetZipPath()), device);
    QCOMPARE(Q(view->GetRecentSlot(0)), device);
    QCOMPARE(Q((*session.App().GetRecentFileList())[0]), device);
    QCOMPARE(session.Frame()->IsCommandEnabled(framework::ID_FILE_CLOSE), rows.size() != 0);
}

void StartTest::aboutBox_data() {
    QTest::addColumn<uint>("command");
    QTest::newRow("File menu About") << uint{ids::ID_FILE_ABOUT};
    QTest::newRow("application About") << uint{framework::ID_APP_ABOUT};
}

void StartTest::aboutBox() {
    QFETCH(uint, command);
    ProgramSession session;
    QVERIFY(session.Start());

    session.Frame()->SendCommand(command);

    QStringList dialogs;
    for (const auto& event : session.Host().Log()) {
        if (event.kind != framework::testing::ModalEvent::Kind::Dialog) {
            continue;
        }
        dialogs
            << QString("%1 %2 result %3").arg(event.dialogId).arg(Q(event.text)).arg(event.result);
        for (const auto& field : event.fields) {
            if (!field.text.empty()) {
                dialogs << QString("field %1 %2").arg(field.id).arg(Q(field.text));
            }
        }
    }
    QCOMPARE(dialogs,
             (QStringList{"100 About Dunmere Unzip result 1",
                          "field 65535 Dunmere's Unzip\nEnglish Version v1.0(.101)",
                          "field 65535 Free ZIP archive reader\nThe Dunmere Unzip project"}));
    QVERIFY(session.HasWindow());
}

void StartTest::waysOutThatKeepTheWorkspace_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("low-memory request") << "low memory";
    QTest::newRow("close button") << "close button";
}

void StartTest::waysOutThatKeepTheWorkspace() {
    QFETCH(QString, way);
    ProgramSession session;
    QVERIFY(session.Start());
    const auto archive = session.WriteArchive("kept.zip", TwoFiles());
    session.OpenThroughDialog(session.DevicePath(archive));

    if (way == "low memory") {
        session.Frame()->DeliverLowMemoryRequest();
    } else {
        session.Frame()->GetCommandBar()->PressCloseButton();
    }

    QVERIFY(!session.HasWindow());
    QCOMPARE(ToQStringList(session.WorkspaceFiles()), (QStringList{"one.txt", "two.txt"}));
    QCOMPARE(session.Finish(), 0);
    QVERIFY(session.App().HasEnded());
    QCOMPARE(Q(test_view::StoredRecent(u"File1")), Q(session.DevicePath(archive)));
}

QTEST_MAIN(StartTest)
#include "start_test.moc"
