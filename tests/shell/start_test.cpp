// The program as it starts and ends: the window with its command bar and tooltips, an archive
// named on the command line, the About box, and the ways out (close button, low-memory request).

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QStringList>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include "framework/command_bar.h"
#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "framework/recent_file_list.h"
#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/command_bar_tooltips.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::CCommandBar;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ToQStringList;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

// The entries go into the archive as two.txt, then one.txt, while kTwoRows expects one.txt first,
// so a listing that merely kept the archive's order would fail the tests that compare rows. The
// data lengths, 1 and 2 bytes, are what the "1b" and "2b" in those rows come from.
ZipArchive TwoFiles() {
    ZipEntry one;
    one.name = "one.txt";
    one.data = "1";
    ZipEntry two;
    two.name = "two.txt";
    two.data = "22";
    return ZipArchive{{two, one}};
}

// A row reads name, date and size, joined by "|". TwoFiles sets no date itself, so the date here
// depends on what ZipEntry and the archive writer supply by default.
const QStringList kTwoRows{"one.txt|02/04/15|1b", "two.txt|02/04/15|2b"};

// The command bar's items: "menu TEXT", "button ID image N", "separator", "close".
QStringList BarItems(CMainFrame& frame) {
    QStringList items;
    // Items are taken in bar order, so comparing the result checks positions as well as contents.
    // Whether a button is enabled does not show in these strings; ButtonEnabled reads that
    // separately.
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

// The result is false both for a disabled button and for an id the bar does not hold. A false
// answer therefore means "disabled" only for buttons known to be there, which WindowAfterTheStart
// pins down by listing the whole bar.
bool ButtonEnabled(CMainFrame& frame, framework::CommandId id) {
    for (const CCommandBar::Item& item : frame.GetCommandBar()->Items()) {
        if (item.kind == CCommandBar::ItemKind::Button && item.id == id) {
            return item.enabled;
        }
    }
    return false;
}

TEST(Start, WindowAfterTheStart) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    CMainFrame* frame = session.Frame();
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(frame->IsWindowVisible());
    ASSERT_EQ(Q(frame->GetWindowText()), QString("Dunmere Unzip"));
    // The indexes in this list are the positions ToolTipsRows uses: the separator is item 3 and
    // the close button item 7. Adding or moving an item means changing both tables.
    ASSERT_EQ(BarItems(*frame),
              (QStringList{"menu File", "button 57601 image 0", "button 57602 image 1", "separator",
                           "button 32774 image 2", "button 32775 image 3", "button 32776 image 4",
                           "close"}));
    // Each entry is the text and the command id, with "(grayed)" when it is disabled, and "-"
    // stands for a separator. Before an archive is opened only Open, About and Exit can be chosen.
    ASSERT_EQ(ToQStringList(session.FileMenu()),
              (QStringList{"Open... 57601", "Close 57602 (grayed)", "-",
                           "Open with default application 32778 (grayed)", "Test 32777 (grayed)",
                           "Comment... 32771 (grayed)", "Property... 32772 (grayed)", "-",
                           "Recent files 57616 (grayed)", "-", "About... 32773", "Exit 57665"}));
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{});
    ASSERT_TRUE(!session.View()->IsArchiveOpened());
}

TEST(Start, WindowOpensAtADesktopSize) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QMainWindow* window = session.Frame()->Widget();
    QWidget* list = session.View()->GetSafeHwnd();
    QWidget* bar = session.Frame()->GetCommandBar()->Widget();
    // The geometry checks below dereference all three pointers, so a missing widget has to end the
    // test here.
    ASSERT_TRUE(window != nullptr && list != nullptr && bar != nullptr);
    // Laid out as it would be on a screen before it is painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    ASSERT_EQ(window->size(), QSize(640, 480));
    // The list is the client area: the whole width, and the height the command bar leaves.
    ASSERT_EQ(window->centralWidget(), list);
    ASSERT_EQ(list->width(), window->width());
    // The two heights must add up exactly: any other strip in the window, or a gap between bar and
    // list, would break the sum.
    ASSERT_EQ(list->height() + bar->height(), window->height());
    // Time and Size keep their widths; Name takes the rest of the rows' width.
    const framework::CListCtrl& columns = session.View()->GetListCtrl();
    // The viewport is the part of the list that shows rows, without the frame or a visible scroll
    // bar, so it can be narrower than list->width(). The cast relies on the list being a
    // QAbstractScrollArea.
    const int rowsWidth = qobject_cast<QAbstractScrollArea*>(list)->viewport()->width();
    // 120 is the sum of the two fixed columns, 70 + 50, so the three columns together fill the
    // viewport exactly.
    ASSERT_EQ(columns.GetColumnWidth(0), rowsWidth - 120);
    ASSERT_EQ(columns.GetColumnWidth(1), 70);
    ASSERT_EQ(columns.GetColumnWidth(2), 50);
}

struct ToolTipsRow {
    std::string name;
    // Zero-based index into the bar's Items(), counting separators and the close button too.
    int position;
    QString tooltip;
};

// The separator and the close button are listed with an empty tooltip, so the table also proves
// that they have none and covers positions 0 to 7 without a hole.
std::vector<ToolTipsRow> ToolTipsRows() {
    std::vector<ToolTipsRow> rows;
    rows.push_back({"File_menu", 0, "File"});
    rows.push_back({"Open", 1, "Open file"});
    rows.push_back({"Close", 2, "Close file"});
    rows.push_back({"separator", 3, ""});
    rows.push_back({"View", 4, "View selected file"});
    rows.push_back({"Extract", 5, "Extract selected files"});
    rows.push_back({"Extract_all", 6, "Extract all files"});
    rows.push_back({"close_button", 7, ""});
    return rows;
}

class ToolTipTest : public testing::TestWithParam<ToolTipsRow> {};

TEST_P(ToolTipTest, NamesTheButtonsCommand) {
    const ToolTipsRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    CCommandBar* bar = session.Frame()->GetCommandBar();

    // The style is a set of bits, so only the tooltip bit is tested and other styles may be set
    // beside it.
    ASSERT_TRUE((bar->GetBarStyle() & framework::CBRS_TOOLTIPS) != 0);
    const std::vector<CCommandBar::Item> items = bar->Items();
    // A failed ASSERT leaves the test, so a bar shorter than expected is reported here and never
    // indexed past its end.
    ASSERT_TRUE(row.position < static_cast<int>(items.size()));
    ASSERT_EQ(Q(items[static_cast<std::size_t>(row.position)].tooltip), row.tooltip);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToolTipTest, testing::ValuesIn(ToolTipsRows()),
                         test_support::RowName());

// g_pszToolTips is global and owns its strings, but they last only as long as the frame: filled
// once the program has started, null after the frame closes. It holds six texts for eight bar
// items, since the separator and the close button have none.
TEST(Start, ToolTipTextsLiveWithTheFrame) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QStringList texts;
    for (const auto& text : g_pszToolTips) {
        // A null slot becomes "(null)", so it turns up in the comparison below instead of being
        // dereferenced.
        texts << (text ? QString::fromUtf16(text.get()) : QString("(null)"));
    }
    ASSERT_EQ(texts, (QStringList{"File", "Open file", "Close file", "View selected file",
                                  "Extract selected files", "Extract all files"}));

    session.Frame()->Close();

    // The slots themselves outlive the frame; each must have been reset to null, not left holding
    // its text.
    for (const auto& text : g_pszToolTips) {
        ASSERT_FALSE(text);
    }
}

TEST(Start, ButtonsFollowTheView) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    CMainFrame& frame = *session.Frame();
    ASSERT_TRUE(ButtonEnabled(frame, framework::ID_FILE_OPEN));
    ASSERT_FALSE(ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    ASSERT_FALSE(ButtonEnabled(frame, ids::ID_FILE_EXTRACT_ALL));

    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("a.zip", TwoFiles())));
    ASSERT_TRUE(ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    ASSERT_TRUE(ButtonEnabled(frame, ids::ID_FILE_EXTRACT_ALL));
    // Opening an archive selects no row, and viewing needs a selection, so this button stays
    // disabled while Extract all is already enabled.
    ASSERT_FALSE(ButtonEnabled(frame, ids::ID_FILE_VIEW));

    // A selection change refreshes the bar.
    session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    // Row 1 is two.txt, as rows count from zero.
    ASSERT_TRUE(ButtonEnabled(frame, ids::ID_FILE_VIEW));
    ASSERT_TRUE(ButtonEnabled(frame, ids::ID_FILE_EXTRACT));

    ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));
    // Closing the archive takes the selection with it, so both the button that needs an open
    // archive and the one that needs a selected row go back to disabled.
    ASSERT_FALSE(ButtonEnabled(frame, framework::ID_FILE_CLOSE));
    ASSERT_FALSE(ButtonEnabled(frame, ids::ID_FILE_VIEW));
}

struct ArchiveOnTheCommandLineRow {
    std::string name;
    // Selects how OpensAtTheStart builds the argument; "absolute" matches none of its branches and
    // keeps the archive's full path.
    QString form;
    QStringList rows;
    QStringList boxes;
};

std::vector<ArchiveOnTheCommandLineRow> ArchiveOnTheCommandLineRows() {
    std::vector<ArchiveOnTheCommandLineRow> rows;
    rows.push_back({"absolute_host_path", "absolute", kTwoRows, QStringList{}});
    rows.push_back({"relative_host_path", "relative", kTwoRows, QStringList{}});
    rows.push_back({"relative_path_with_dot_dot", "dotdot", kTwoRows, QStringList{}});
    // Found whatever its letter case, and remembered under the file's own spelling.
    rows.push_back({"path_in_another_letter_case", "other case", kTwoRows, QStringList{}});
    // A failed open shows three boxes, compared in the order they appear, each as title, text and
    // a number.
    rows.push_back({"missing_archive", "missing", QStringList{},
                    QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                                "Unzip|File open failure!|30"}});
    return rows;
}

class CommandLineArchiveTest : public testing::TestWithParam<ArchiveOnTheCommandLineRow> {};

TEST_P(CommandLineArchiveTest, OpensAtTheStart) {
    const ArchiveOnTheCommandLineRow& row = GetParam();
    ProgramSession session;
    const auto archive = session.WriteArchive("cmd line.zip", TwoFiles());
    // The "dotdot" form starts in this folder and also passes through it, so it must exist before
    // the program starts.
    std::filesystem::create_directories(session.Root() / "sub");
    std::string argument = archive.string();
    // The path the program should remember, which can differ from the argument's spelling. Only
    // the missing archive changes it.
    std::filesystem::path expected = archive;
    if (row.form == "relative") {
        argument = "cmd line.zip";
    } else if (row.form == "dotdot") {
        // From sub, the steps lead to the root, into sub, back to the root, and then to the
        // archive.
        argument = "../sub/../cmd line.zip";
    } else if (row.form == "other case") {
        argument = (session.Root() / "CMD LINE.ZIP").string();
    } else if (row.form == "missing") {
        argument = "absent.zip";
        expected = session.Root() / "absent.zip";
    }
    // The current folder belongs to the whole process. It is put back straight after Start, and
    // the result is kept in a variable until then, because a failing ASSERT would return early and
    // leave later tests in this session's folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(row.form == "dotdot" ? session.Root() / "sub" : session.Root());
    const bool started = session.Start({platform::HostBytesToUtf16(argument)});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(started);
    // A relative path was taken against the folder current at the start; the open follows the
    // window's first paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.App().HasPendingArchive(); }));

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ToQStringList(session.Rows()), row.rows);
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), row.boxes);
    // A row set is expected exactly when the open succeeds, so its size doubles as the expected
    // open state here and for the Close command below.
    ASSERT_EQ(view->IsArchiveOpened(), row.rows.size() != 0);
    // The same steps as a path chosen in the Open dialog: both recent lists hold it.
    const QString device = Q(session.DevicePath(expected));
    // These path checks also run for the missing archive: a failed open still leaves its path in
    // the view and at the head of both recent lists.
    ASSERT_EQ(Q(view->GetZipPath()), device);
    ASSERT_EQ(Q(view->GetRecentSlot(0)), device);
    ASSERT_EQ(Q((*session.App().GetRecentFileList())[0]), device);
    ASSERT_EQ(session.Frame()->IsCommandEnabled(framework::ID_FILE_CLOSE), row.rows.size() != 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandLineArchiveTest,
                         testing::ValuesIn(ArchiveOnTheCommandLineRows()), test_support::RowName());

struct AboutBoxRow {
    std::string name;
    uint command;
};

// Two different command ids must lead to the same dialog, so both rows share one expected result.
std::vector<AboutBoxRow> AboutBoxRows() {
    std::vector<AboutBoxRow> rows;
    rows.push_back({"File_menu_About", uint{ids::ID_FILE_ABOUT}});
    rows.push_back({"application_About", uint{framework::ID_APP_ABOUT}});
    return rows;
}

class AboutBoxTest : public testing::TestWithParam<AboutBoxRow> {};

TEST_P(AboutBoxTest, ShowsOneAboutDialog) {
    const AboutBoxRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    session.Frame()->SendCommand(row.command);

    QStringList dialogs;
    for (const auto& event : session.Host().Log()) {
        // The log also records other kinds of modal event, which do not count here.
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
    // Comparing the whole list also proves that the dialog appeared once, as a second one would
    // add another "100 ..." line. Both text fields have id 65535, so only their order and text
    // tell them apart.
    ASSERT_EQ(dialogs,
              (QStringList{"100 About Dunmere Unzip result 1",
                           "field 65535 Dunmere's Unzip\nEnglish Version v1.0(.101)",
                           "field 65535 Free ZIP archive reader\nThe Dunmere Unzip project"}));
    ASSERT_TRUE(session.HasWindow());
}

INSTANTIATE_TEST_SUITE_P(Commands, AboutBoxTest, testing::ValuesIn(AboutBoxRows()),
                         test_support::RowName());

struct WaysOutThatKeepTheWorkspaceRow {
    std::string name;
    // Only "low memory" is compared by name in KeepsTheWorkspace; any other value presses the
    // close button.
    QString way;
};

std::vector<WaysOutThatKeepTheWorkspaceRow> WaysOutThatKeepTheWorkspaceRows() {
    std::vector<WaysOutThatKeepTheWorkspaceRow> rows;
    rows.push_back({"low_memory_request", "low memory"});
    rows.push_back({"close_button", "close button"});
    return rows;
}

class WayOutTest : public testing::TestWithParam<WaysOutThatKeepTheWorkspaceRow> {};

TEST_P(WayOutTest, KeepsTheWorkspace) {
    const WaysOutThatKeepTheWorkspaceRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto archive = session.WriteArchive("kept.zip", TwoFiles());
    session.OpenThroughDialog(session.DevicePath(archive));

    if (row.way == "low memory") {
        session.Frame()->DeliverLowMemoryRequest();
    } else {
        session.Frame()->GetCommandBar()->PressCloseButton();
    }

    // Checked without waiting: either way out must have removed the window by the time its call
    // returns.
    ASSERT_FALSE(session.HasWindow());
    // The placeholders for the archive's two entries stay in the workspace after the window has
    // gone.
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), (QStringList{"one.txt", "two.txt"}));
    ASSERT_EQ(session.Finish(), 0);
    ASSERT_TRUE(session.App().HasEnded());
    // Read from the stored settings after the program has ended, so this shows that the recent
    // list was saved and not just held in memory.
    ASSERT_EQ(Q(test_support::StoredRecent(u"File1")), Q(session.DevicePath(archive)));
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WayOutTest, testing::ValuesIn(WaysOutThatKeepTheWorkspaceRows()),
                         test_support::RowName());

}  // namespace
