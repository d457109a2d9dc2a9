// The open flow as a person meets it: Open through the file dialog, the rows that follow, a
// second archive, a cancelled dialog, failed opens with their message boxes, Close and Exit.

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/unzip_archive.h"
#include "framework/command_ids.h"
#include "framework/recent_file_list.h"
#include "platform/program_path.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/host_files.h"
#include "tests/support/program/program_session.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "workspace/listing_totals.h"

using test_support::DosDate;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ToQStringList;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

// Builds a file entry of size bytes, all 'x', so the sizes in the rows and totals follow from the
// arguments. The default date, 15 April 2002, is the "02/04/15" in most expected rows, written
// year, month, day.
ZipEntry File(std::string name, std::size_t size, std::uint16_t date = DosDate(2002, 4, 15)) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::string(size, 'x');
    entry.dosDate = date;
    return entry;
}

// The caller must end the name with a slash, as in "docs/"; nothing is added here. Data and date
// stay at the ZipEntry defaults.
ZipEntry Folder(std::string name) {
    ZipEntry entry;
    entry.name = std::move(name);
    return entry;
}

// One logged message box as three fields joined by bars. Each open that fails in these tests ends
// with this box, after the more specific ones.
const QString kOpenFailure = "Unzip|File open failure!|30";

// One archive and the list it must produce. The rows stand in display order, not archive order,
// and their number also serves as the expected file count and the expected number of workspace
// files.
struct ListsTheArchiveRow {
    std::string name;
    ZipArchive archive;
    QStringList rows;
};

std::vector<ListsTheArchiveRow> ListsTheArchiveRows() {
    std::vector<ListsTheArchiveRow> rows;
    // The order ignores letter case, so Alpha, beta, zeta. The sizes sit on both sides of the
    // change of unit: 1024 bytes still show as "1024b", while 2047 show as "1k", because the
    // division by 1024 drops the remainder.
    rows.push_back(
        {"entries_out_of_name_order",
         ZipArchive{{File("zeta.txt", 5, DosDate(1999, 12, 31)), File("Alpha.txt", 1024),
                     File("beta.TXT", 2047, DosDate(2010, 1, 2))}},
         QStringList{"Alpha.txt|02/04/15|1024b", "beta.TXT|10/01/02|1k", "zeta.txt|99/12/31|5b"}});
    // Folder entries give no rows, yet the archive still counts as open and Close is still
    // offered.
    rows.push_back(
        {"only_folders", ZipArchive{{Folder("docs/"), Folder("docs/sub/")}}, QStringList{}});
    // Rows carry the base name without its folders, and an empty file is listed as "0b" instead of
    // being left out.
    rows.push_back({"files_inside_folders",
                    ZipArchive{{Folder("src/"), File("src/main.c", 3), File("src/lib/util.c", 0)}},
                    QStringList{"main.c|02/04/15|3b", "util.c|02/04/15|0b"}});
    // The later of two equal base names gets " (2)" before its extension. Here b/readme.txt, 20
    // bytes, becomes "readme (2).txt" and sorts ahead of "readme.txt", since a space comes before
    // a dot.
    rows.push_back(
        {"same_base_name_in_two_folders",
         ZipArchive{{File("a/readme.txt", 10, DosDate(2001, 1, 2)), File("b/readme.txt", 20)}},
         QStringList{"readme (2).txt|02/04/15|20b", "readme.txt|01/01/02|10b"}});
    // Names that differ only in case count as equal, so the second one is numbered too. It keeps
    // its own capitals: README.TXT becomes "README (2).TXT".
    rows.push_back({"names_differing_in_letter_case",
                    ZipArchive{{File("Readme.txt", 7), File("README.TXT", 9)}},
                    QStringList{"README (2).TXT|02/04/15|9b", "Readme.txt|02/04/15|7b"}});
    return rows;
}

class OpenTest : public testing::TestWithParam<ListsTheArchiveRow> {};

// Runs one table row in a fresh session, then compares the list, the view's state, the global file
// count and the workspace folder, which must all agree on the same number of files.
TEST_P(OpenTest, ListsTheArchive) {
    const ListsTheArchiveRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", row.archive);

    session.OpenThroughDialog(session.DevicePath(path));

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ToQStringList(session.Rows()), row.rows);
    ASSERT_TRUE(view->IsArchiveOpened());
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
    ASSERT_EQ(g_nFileCount, static_cast<std::int32_t>(row.rows.size()));
    ASSERT_EQ(Q(view->GetZipPath()), Q(session.DevicePath(path)));
    // Opening puts one placeholder in the workspace for each listed file, so folder entries add
    // nothing here either.
    ASSERT_EQ(session.WorkspaceFiles().size(), static_cast<std::size_t>(row.rows.size()));
    // The list follows the open: Close is offered once an archive is open.
    ASSERT_TRUE(session.IsEnabled(framework::ID_FILE_CLOSE));
}

INSTANTIATE_TEST_SUITE_P(Archives, OpenTest, testing::ValuesIn(ListsTheArchiveRows()),
                         test_support::RowName());

TEST(OpenFlow, SecondArchiveReplacesTheFirst) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto first =
        session.WriteArchive("first.zip", {{File("one.txt", 1), File("two.txt", 2)}});
    const auto second = session.WriteArchive("second.zip", {{File("three.txt", 3)}});

    session.OpenThroughDialog(session.DevicePath(first));
    // one.txt and two.txt hold 1 + 2 = 3 bytes.
    ASSERT_EQ(g_nTotalUnpacked, 3u);
    session.OpenThroughDialog(session.DevicePath(second));

    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{"three.txt|02/04/15|3b"});
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), QStringList{"three.txt"});
    // The totals start again with each open.
    ASSERT_EQ(g_nFileCount, 1);
    // three.txt alone is 3 bytes. Had the sum carried on from the first archive, it would be 6.
    ASSERT_EQ(g_nTotalUnpacked, 3u);
    ASSERT_EQ(g_nTotalPacked, 3u);
    ASSERT_TRUE(session.View()->IsArchiveOpened());
}

TEST(OpenFlow, CancelledDialogKeepsTheRows) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});
    session.OpenThroughDialog(session.DevicePath(path));

    // An empty answer stands for Cancel. It must be queued before the command, because the dialog
    // runs inside the command and takes its answer from the host there.
    session.Host().QueueFileDialogAnswer(std::nullopt);
    ASSERT_TRUE(session.Command(framework::ID_FILE_OPEN));

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{"kept.txt|02/04/15|4b"});
    ASSERT_TRUE(view->IsArchiveOpened());
    // Cancelling empties the chosen path while the archive stays open, so an empty GetZipPath does
    // not mean that nothing is open; IsArchiveOpened tells that.
    ASSERT_TRUE(view->GetZipPath().empty());
    ASSERT_TRUE(session.IsEnabled(framework::ID_FILE_CLOSE));
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
}

// The window's title after a sequence of steps: "open NAME" opens the session's archive NAME
// ("absent.zip" does not exist), "cancel" cancels the Open dialog, "close" is Close.
struct TitleRow {
    std::string name;
    QStringList steps;
    QString title;
};

std::vector<TitleRow> TitleRows() {
    std::vector<TitleRow> rows;
    rows.push_back({"nothing_open", QStringList{}, "Dunmere Unzip"});
    rows.push_back({"open_archive", QStringList{"open a.zip"}, "a.zip - Dunmere Unzip"});
    rows.push_back(
        {"chinese_name", QStringList{"open \u4F1A\u8BAE.zip"}, "\u4F1A\u8BAE.zip - Dunmere Unzip"});
    rows.push_back(
        {"second_archive", QStringList{"open a.zip", "open b.zip"}, "b.zip - Dunmere Unzip"});
    // A failed open also gives up the archive that was open before, so the title falls back to the
    // bare program name and not to "a.zip".
    rows.push_back({"failed_open", QStringList{"open a.zip", "open absent.zip"}, "Dunmere Unzip"});
    rows.push_back({"closed", QStringList{"open a.zip", "close"}, "Dunmere Unzip"});
    // A cancelled dialog leaves the archive open, and so its name.
    rows.push_back(
        {"cancelled_dialog", QStringList{"open a.zip", "cancel"}, "a.zip - Dunmere Unzip"});
    return rows;
}

class WindowTitleTest : public testing::TestWithParam<TitleRow> {};

// Plays the steps in order within one session and looks at the title only after the last, so a row
// checks the end state and not the titles in between.
TEST_P(WindowTitleTest, NamesTheOpenArchive) {
    const TitleRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    for (const QString& step : row.steps) {
        if (step.startsWith("open ")) {
            // Skips the five characters of "open ". The conversion yields UTF-8, which carries the
            // Chinese file name through to the archive on disk.
            const std::string name = step.mid(5).toStdString();
            // For "absent.zip" only the path is formed and no file is written, which makes the
            // open fail. Other names get a one-file archive.
            const auto path = name == "absent.zip"
                                  ? session.Root() / name
                                  : session.WriteArchive(name, {{File("one.txt", 1)}});
            session.OpenThroughDialog(session.DevicePath(path));
        } else if (step == "cancel") {
            session.Host().QueueFileDialogAnswer(std::nullopt);
            ASSERT_TRUE(session.Command(framework::ID_FILE_OPEN));
        } else {
            ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));
        }
    }
    ASSERT_EQ(Q(session.Frame()->GetWindowText()), row.title);
}

INSTANTIATE_TEST_SUITE_P(Steps, WindowTitleTest, testing::ValuesIn(TitleRows()),
                         test_support::RowName());

struct FailedOpenRow {
    std::string name;
    // Chooses the file to open: "garbage" and "long name" are created by the test, and "missing"
    // leaves the path pointing at a file that does not exist.
    QString fixture;
    QStringList boxes;
    // What the list still shows after the failure: empty when the archive could not be read, or
    // the entries handled before the one that failed.
    QStringList rows;
    // Opened over the rows and placeholders of an archive that opened, which shares a name
    // with the failing one: what shows afterwards must not depend on what showed before.
    bool afterGoodOpen = false;
};

std::vector<FailedOpenRow> FailedOpenRows() {
    std::vector<FailedOpenRow> rows;
    rows.push_back(
        {"missing_archive", "missing",
         QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure},
         QStringList{}});
    rows.push_back(
        {"not_a_zip_file", "garbage",
         QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure},
         QStringList{}});
    // The second entry's name is too long for a path in the workspace, so its placeholder
    // cannot be made; the first one was made before.
    rows.push_back({"partial_placeholders", "long name",
                    QStringList{"r1ivuva|Error opening output file(s)|10", "Unzip|Unzip error|10",
                                kOpenFailure},
                    QStringList{"first.txt|02/04/15|6b"}});
    // The count is taken before the loop because the loop appends to the same vector; testing
    // against rows.size() would never end. The three cases become six.
    const std::size_t fresh = rows.size();
    for (std::size_t i = 0; i < fresh; ++i) {
        FailedOpenRow again = rows[i];
        // The suffix keeps the name of the repeated case distinct from that of its original.
        again.name += "_after_a_good_open";
        again.afterGoodOpen = true;
        rows.push_back(again);
    }
    return rows;
}

class FailedOpenTest : public testing::TestWithParam<FailedOpenRow> {};

// Opens a bad archive, either in a fresh session or over a good one, and expects the same boxes,
// rows and workspace both ways.
TEST_P(FailedOpenTest, ShowsItsBoxesAndKeepsThePlaceholders) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    if (GetParam().afterGoodOpen) {
        // first.txt is 9 bytes here and 6 in the long-name archive, so a row reading "6b"
        // afterwards can only come from the second open. other.txt and zeta.txt would give away
        // leftovers.
        const auto good = session.WriteArchive(
            "good.zip", {{File("first.txt", 9), File("other.txt", 2), File("zeta.txt", 3)}});
        session.OpenThroughDialog(session.DevicePath(good));
        ASSERT_EQ(ToQStringList(session.Rows()),
                  (QStringList{"first.txt|02/04/15|9b", "other.txt|02/04/15|2b",
                               "zeta.txt|02/04/15|3b"}));
        ASSERT_TRUE(session.View()->IsArchiveOpened());
        // Empties the host's log, so that the boxes compared below belong to the failing open
        // alone.
        session.Host().ClearLog();
    }
    std::filesystem::path path = session.Root() / "absent.zip";
    if (GetParam().fixture == "garbage") {
        path = session.Root() / "garbage.zip";
        test_support::WriteBytes(path, "this is not an archive at all, only text\n");
    } else if (GetParam().fixture == "long name") {
        // The middle name is 250 + 4 = 254 characters. third.txt would be a valid name, but it is
        // missing from the expected rows because the open stops at the entry that fails.
        path = session.WriteArchive("long.zip",
                                    {{File("first.txt", 6), File(std::string(250, 'n') + ".txt", 1),
                                      File("third.txt", 1)}});
    }
    const std::u16string devicePath = session.DevicePath(path);

    session.OpenThroughDialog(devicePath);

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), GetParam().boxes);
    ASSERT_EQ(ToQStringList(session.Rows()), GetParam().rows);
    // The list shows exactly what the workspace holds: nothing of the earlier archive stays.
    QStringList names;
    for (const QString& row : GetParam().rows) {
        // Keeps the part before the first bar: "first.txt|02/04/15|6b" gives "first.txt".
        names.push_back(row.section('|', 0, 0));
    }
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), names);
    // The count covers the placeholders made before the failure, so it is 1 for the long-name case
    // although no archive is open.
    ASSERT_EQ(g_nFileCount, GetParam().rows.size());
    ASSERT_TRUE(!view->IsArchiveOpened());
    ASSERT_FALSE(session.IsEnabled(framework::ID_FILE_CLOSE));
    // Both recent lists took the path before the open failed.
    ASSERT_EQ(Q(view->GetRecentSlot(0)), Q(devicePath));
    ASSERT_EQ(Q((*session.App().GetRecentFileList())[0]), Q(devicePath));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedOpenTest, testing::ValuesIn(FailedOpenRows()),
                         test_support::RowName());

// A failed open clears the byte total as well as the rows, here from 1 back to 0. Close differs:
// it leaves the sums standing.
TEST(OpenFlow, FailedOpenAfterASuccessfulOne) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto good = session.WriteArchive("good.zip", {{File("good.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(good));

    session.OpenThroughDialog(session.DevicePath(session.Root() / "gone.zip"));

    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{});
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), QStringList{});
    ASSERT_TRUE(!session.View()->IsArchiveOpened());
    ASSERT_EQ(g_nFileCount, 0);
    ASSERT_EQ(g_nTotalUnpacked, 0u);
}

TEST(OpenFlow, PathTooLongForTheViewIsNotRemembered) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto good = session.WriteArchive("good.zip", {{File("good.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(good));
    session.Host().ClearLog();
    // 1 + 300 + 4 = 305 characters, too many for the view to keep as its path.
    const std::u16string tooLong = u"\\" + std::u16string(300, u'p') + u".zip";

    session.OpenThroughDialog(tooLong);

    CDunmereUnzipView* view = session.View();
    ASSERT_TRUE(view->GetZipPath().empty());
    // The newest entry in both recent lists is still the good archive. This differs from a missing
    // file with a path of normal length, which is remembered even though its open fails.
    ASSERT_EQ(Q(view->GetRecentSlot(0)), Q(session.DevicePath(good)));
    ASSERT_EQ(Q((*session.App().GetRecentFileList())[0]), Q(session.DevicePath(good)));
    ASSERT_TRUE(!view->IsArchiveOpened());
    ASSERT_EQ(
        ToQStringList(session.MessageBoxes()),
        (QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10", kOpenFailure}));
}

// Without a workspace path the open must fail before it writes anything; otherwise placeholders
// could land in whatever output directory was set last and overwrite files there.
TEST(OpenFlow, NoWorkspacePathCreatesNothing) {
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
    // The directory is set through a temporary object, so this step matters only because the
    // setting outlives the object that made it.
    archive::CUnzipArchive().SetOutputDir(destinationBytes.c_str());
    // The program's path is too long for a workspace path beside it.
    platform::SetProgramPath(u"\\" + std::u16string(300, u'd') + u"\\dunmere-unzip");
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});

    session.OpenThroughDialog(session.DevicePath(path));

    // A placeholder written here would have replaced the eight bytes of "precious", since the
    // archive's entry has the same name.
    ASSERT_EQ(QString::fromStdString(test_support::ReadBytes(destination / "kept.txt")),
              QString("precious"));
    ASSERT_TRUE(!session.View()->IsArchiveOpened());
    ASSERT_TRUE(session.View()->GetTempDir().empty());
    const QStringList boxes = ToQStringList(session.MessageBoxes());
    // Only the presence of this box and the identity of the last one are fixed; other boxes may
    // come between them.
    ASSERT_TRUE(boxes.contains("Unzip|TempPath == null|0")) << qPrintable(boxes.join(", "));
    // value() returns an empty string for an index out of range, so an empty list fails the
    // comparison instead of reading outside the list.
    ASSERT_EQ(boxes.value(boxes.size() - 1), kOpenFailure);
}

TEST(OpenFlow, CloseAfterCancelledDialogListsFromTheOpenArchive) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("kept.txt", 4)}});
    session.OpenThroughDialog(session.DevicePath(path));
    session.Host().QueueFileDialogAnswer(std::nullopt);
    ASSERT_TRUE(session.Command(framework::ID_FILE_OPEN));
    // A placeholder that cannot be deleted survives Close and is listed again.
    std::filesystem::permissions(session.Workspace() / "kept.txt",
                                 std::filesystem::perms::owner_read);

    ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));

    // Its record still comes from the archive the listing was made from, although the cancelled
    // dialog emptied the chosen path.
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{"kept.txt|02/04/15|4b"});
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
    // Access is given back only after the checks, since Close has to meet the protected file.
    std::filesystem::permissions(session.Workspace() / "kept.txt",
                                 std::filesystem::perms::owner_all);
}

TEST(OpenFlow, CloseEmptiesListAndWorkspace) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("x.txt", 100), File("y.txt", 50)}});
    session.OpenThroughDialog(session.DevicePath(path));

    ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{});
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), QStringList{});
    ASSERT_TRUE(!view->IsArchiveOpened());
    ASSERT_EQ(g_nFileCount, 0);
    // The sums of the closed archive stay until the next open; so does its path.
    ASSERT_EQ(g_nTotalUnpacked, 150u);
    ASSERT_EQ(g_nTotalPacked, 150u);
    ASSERT_EQ(Q(view->GetZipPath()), Q(session.DevicePath(path)));
    ASSERT_FALSE(session.IsEnabled(framework::ID_FILE_CLOSE));
}

TEST(OpenFlow, ExitEmptiesWorkspaceAndEnds) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("a.zip", {{File("x.txt", 1)}});
    session.OpenThroughDialog(session.DevicePath(path));
    // Checked before Exit, so that the empty workspace afterwards shows a deletion and not a
    // placeholder that was never made.
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), QStringList{"x.txt"});

    ASSERT_TRUE(session.Command(framework::ID_APP_EXIT));

    // The window is gone after Exit, so the remaining checks go through the session and the
    // application object and not through the view.
    ASSERT_FALSE(session.HasWindow());
    ASSERT_EQ(ToQStringList(session.WorkspaceFiles()), QStringList{});
    ASSERT_EQ(session.Finish(), 0);
    ASSERT_TRUE(session.App().HasEnded());
}

}  // namespace
