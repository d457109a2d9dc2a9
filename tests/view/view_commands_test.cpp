// The view's commands on the archive and its rows, as a person meets them: View, Extract,
// Extract all, Comment and both Property commands, with double tap and Enter, each through the
// real dialogs answered by the scripted modal host.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "framework/wait_cursor.h"
#include "tests/support/host_files.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ToQStringList;
using test_support::Utf8;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

// A session with "docs.zip" open: four files, the last one in a folder, and a GBK comment. The
// session's storage cards are out unless a test inserts one.
struct OpenSession {
    // Declared before the archive path and owned here, so each test has its own program and
    // folders for as long as its OpenSession lives.
    ProgramSession session;
    // The path of docs.zip on the host, not the device path under which the program opens it.
    std::filesystem::path archive;

    // The default comment is the GBK bytes of 说明, which CommentShowsTheConvertedComment expects to
    // see as text.
    explicit OpenSession(std::string comment = "\xCB\xB5\xC3\xF7") {
        session.Start();
        // The contents are 5, 5, 7 and 5 bytes, 22 in all, and the property tests rely on these
        // sizes. The rows stand in this order, so row 1 is b.txt and row 3 is d.txt.
        ZipArchive zip{{File("a.txt", "alpha"), File("b.txt", "bravo"), File("c.txt", "charlie"),
                        File("sub/d.txt", "delta")}};
        zip.comment = std::move(comment);
        archive = session.WriteArchive("docs.zip", zip);
        session.OpenThroughDialog(session.DevicePath(archive));
        // Opening the archive goes into the host's log as well. Clearing it here lets the tests
        // compare the whole log with just what their own commands caused.
        session.Host().ClearLog();
    }
    std::filesystem::path Documents() const { return session.Root() / "documents"; }
    framework::CListCtrl& List() { return session.View()->GetListCtrl(); }
    // Adds rows to the selection and clears none, so a second call keeps the earlier rows
    // selected. A test that wants a fresh selection must first clear the state through row -1.
    void Select(std::initializer_list<int> rows) {
        for (int row : rows) {
            List().SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        }
    }
};

// The dialogs run so far: "ID title|field=text|..." with the value fields that are not empty.
QStringList Dialogs(ProgramSession& session) {
    QStringList dialogs;
    for (const ModalEvent& event : session.Host().Log()) {
        if (event.kind != ModalEvent::Kind::Dialog) {
            continue;
        }
        QString line = QString::number(event.dialogId) + " " + Q(event.text);
        for (const framework::DialogField& field : event.fields) {
            // Static labels, ids up to 2 and fields without text are left out, so a View dialog
            // showing bravo becomes "140 View|1013=bravo". An empty value is therefore seen by its
            // absence from the line.
            if (field.id != framework::IDC_STATIC && field.id > 2 && !field.text.empty()) {
                line += "|" + QString::number(field.id) + "=" + Q(field.text);
            }
        }
        dialogs << line;
    }
    return dialogs;
}

// Lists a folder as "name=contents", so one comparison checks both which files exist and what was
// written. An empty file reads as "a.txt=".
QStringList Files(const std::filesystem::path& folder) {
    QStringList names;
    std::error_code error;
    // With the error code a folder that does not exist gives an empty list instead of an
    // exception. An empty result alone does not prove that the folder is there.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names << QString::fromStdString(entry.path().filename().string() + "=" +
                                        test_support::ReadBytes(entry.path()));
    }
    // The directory iterator gives no fixed order, so the names are sorted to make the comparison
    // stable.
    names.sort();
    return names;
}

// Picks a folder of main memory in the Extract-to dialog, then OK.
void AnswerFolder(ProgramSession& session, std::u16string folder) {
    // The answer is only queued here and runs later, when the dialog opens, so it keeps its own
    // copy of the folder name. It must be queued before the command is sent.
    session.Host().QueueDialogAnswer({[folder](framework::CDialog& dialog) {
                                          // A failed ASSERT leaves only this lambda; the test
                                          // records the failure and goes on.
                                          ASSERT_TRUE(
                                              dialog.ChooseComboItem(ids::IDC_FOLDER, folder));
                                      },
                                      true});
}

// Picks a location and one of its folders in the Extract-to dialog; `beforeOk` then runs while
// the dialog is still open, before OK.
void AnswerLocation(ProgramSession& session, std::u16string location, std::u16string folder,
                    std::function<void()> beforeOk = {}) {
    // Everything is captured by value because the lambda runs after this function has returned.
    auto act = [location, folder, beforeOk](framework::CDialog& dialog) {
        // The location comes before the folder, since the folder to pick is one of that
        // location's.
        ASSERT_TRUE(dialog.ChooseComboItem(ids::IDC_LOCATION, location));
        ASSERT_TRUE(dialog.ChooseComboItem(ids::IDC_FOLDER, folder));
        // The default is an empty function, and calling one would throw.
        if (beforeOk) {
            beforeOk();
        }
    };
    session.Host().QueueDialogAnswer({act, true});
}

TEST(ViewCommands, ViewShowsTheLowestSelectedRow) {
    OpenSession s;
    // Rows are selected out of order on purpose of the check: the lowest index, 1, decides and not
    // the first one selected, so b.txt is shown.
    s.Select({2, 1, 3});

    ASSERT_TRUE(s.session.Command(ids::ID_FILE_VIEW));

    ASSERT_EQ(Dialogs(s.session), QStringList{"140 View|1013=bravo"});
    // The entry is written over its placeholder; the others stay empty.
    ASSERT_EQ(ToQStringList(s.session.WorkspaceFiles()),
              (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
    // Each listed file has an empty placeholder in the workspace. Only the viewed one has
    // contents, which shows that the other selected rows were not extracted.
    ASSERT_EQ(Files(s.session.Workspace()),
              (QStringList{"a.txt=", "b.txt=bravo", "c.txt=", "d.txt="}));
    ASSERT_FALSE(framework::IsWaitCursorShown());
}

// One way of asking for View. The text in `way` picks the branch in the test body, and anything
// but "command" and "double tap" is sent as Enter.
struct WaysToViewRow {
    std::string name;
    QString way;
};

std::vector<WaysToViewRow> WaysToViewRows() {
    std::vector<WaysToViewRow> rows;
    rows.push_back({"command_bar", "command"});
    rows.push_back({"double_tap", "double tap"});
    rows.push_back({"Enter_key", "enter"});
    return rows;
}

class WayToViewTest : public testing::TestWithParam<WaysToViewRow> {};

TEST_P(WayToViewTest, ShowsTheLowestSelectedFile) {
    OpenSession s;
    // Row 3 is sub/d.txt, the only entry stored in a folder of the archive.
    s.Select({3});

    if (GetParam().way == "command") {
        ASSERT_TRUE(s.session.Command(ids::ID_FILE_VIEW));
    } else if (GetParam().way == "double tap") {
        s.List().SendDoubleTap();
    } else {
        // 13 is the carriage return character, which the Enter key sends.
        s.List().SendChar(13);
    }

    // The row in a folder of the archive is found by its base name.
    ASSERT_EQ(Dialogs(s.session), QStringList{"140 View|1013=delta"});
}

INSTANTIATE_TEST_SUITE_P(Ways, WayToViewTest, testing::ValuesIn(WaysToViewRows()),
                         test_support::RowName());

// The ways of asking that must do nothing while no row is selected. The View command itself is not
// among them.
struct ViewWithoutSelectionShowsNothingRow {
    std::string name;
    QString way;
};

std::vector<ViewWithoutSelectionShowsNothingRow> ViewWithoutSelectionShowsNothingRows() {
    std::vector<ViewWithoutSelectionShowsNothingRow> rows;
    rows.push_back({"double_tap", "double tap"});
    rows.push_back({"Enter_key", "enter"});
    rows.push_back({"another_key", "a"});
    return rows;
}

class ViewWithoutSelectionTest
    : public testing::TestWithParam<ViewWithoutSelectionShowsNothingRow> {};

TEST_P(ViewWithoutSelectionTest, ShowsNothing) {
    const ViewWithoutSelectionShowsNothingRow& row = GetParam();
    OpenSession s;

    if (row.way == "double tap") {
        s.List().SendDoubleTap();
    } else {
        // Everything but "enter" sends the letter a, an ordinary key that is not a request to
        // view.
        s.List().SendChar(row.way == "enter" ? 13u : static_cast<unsigned>('a'));
    }

    ASSERT_EQ(Dialogs(s.session), QStringList{});
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()), QStringList{});
    // The placeholders are still empty, so nothing was extracted behind the missing dialog either.
    ASSERT_EQ(Files(s.session.Workspace()), (QStringList{"a.txt=", "b.txt=", "c.txt=", "d.txt="}));
    // The list still handles the key itself: the session goes on.
    ASSERT_TRUE(s.session.HasWindow());
}

INSTANTIATE_TEST_SUITE_P(Ways, ViewWithoutSelectionTest,
                         testing::ValuesIn(ViewWithoutSelectionShowsNothingRows()),
                         test_support::RowName());

TEST(ViewCommands, ExtractWritesEverySelectedRow) {
    OpenSession s;
    // There are two folders to choose from, so the test can tell the folder picked in the dialog
    // from another one that was on offer.
    std::filesystem::create_directories(s.Documents() / "Business");
    std::filesystem::create_directories(s.Documents() / "Personal");
    // Row 1 is left out, so b.txt must be missing from the result.
    s.Select({0, 2, 3});
    AnswerFolder(s.session, u"Personal");

    ASSERT_TRUE(s.session.Command(ids::ID_FILE_EXTRACT));

    // The entry sub/d.txt is written as d.txt directly in the chosen folder, without its own
    // folder.
    ASSERT_EQ(Files(s.Documents() / "Personal"),
              (QStringList{"a.txt=alpha", "c.txt=charlie", "d.txt=delta"}));
    ASSERT_EQ(Files(s.Documents() / "Business"), QStringList{});
    ASSERT_EQ(Dialogs(s.session).size(), 1);
    // Only the start is compared, because the rest of the line holds the values of the dialog's
    // fields.
    ASSERT_TRUE(Dialogs(s.session).front().startsWith("134 Save"));
    ASSERT_FALSE(framework::IsWaitCursorShown());
}

TEST(ViewCommands, ExtractShowsTheWaitCursorPerRow) {
    ProgramSession session;
    session.Start();
    // Method 12 cannot be extracted, so every row shows its failure while it is extracted.
    ZipEntry first = File("x.txt", "x");
    first.method = 12;
    ZipEntry second = File("y.txt", "y");
    second.method = 12;
    session.OpenThroughDialog(
        session.DevicePath(session.WriteArchive("m12.zip", ZipArchive{{first, second}})));
    std::filesystem::create_directories(session.Root() / "documents" / "Out");
    framework::CListCtrl& list = session.View()->GetListCtrl();
    // Item -1 stands for all rows, so both entries are selected.
    list.SetItemState(-1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);

    // Looks at the cursor whenever a box is shown, then lets the session's host answer.
    struct CursorWatch final : framework::testing::ScriptedModalHost::Observer {
        std::vector<bool> shown;
        void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {
            shown.push_back(framework::IsWaitCursorShown());
        }
        void OnFileDialog(const framework::FileDialogRequest&) override {}
        void OnDialogInitialised(const framework::CDialog&) override {}
        void OnDialogClosed(const framework::CDialog&, int) override {
            shown.push_back(framework::IsWaitCursorShown());
        }
        void OnPopupMenu(const std::vector<std::u16string>&,
                         const std::optional<std::u16string>&) override {}
    } watch;
    // Set only after the archive is open, so that the readings are of the Extract command alone.
    session.Host().SetObserver(&watch);
    // The log is emptied at the same point as the watch starts, so that the number of boxes can be
    // compared with the number of readings.
    session.Host().ClearLog();

    // No answer is queued for the folder dialog, and the command still goes on to extract.
    ASSERT_TRUE(session.Command(ids::ID_FILE_EXTRACT));
    // `watch` is declared after `session` and so is destroyed before it. Taking it off here keeps
    // the host from holding a pointer to a dead object.
    session.Host().SetObserver(nullptr);

    // No cursor while the dialog runs; then at least one box per row, each under the cursor.
    const std::vector<std::string> boxes = session.MessageBoxes();
    ASSERT_TRUE(boxes.size() >= 2);
    // The one extra reading is the folder dialog closing. It comes first, so it is the one checked
    // to be false, and those from index 1 on belong to the boxes.
    ASSERT_EQ(watch.shown.size(), boxes.size() + 1);
    ASSERT_EQ(watch.shown.front(), false);
    for (std::size_t i = 1; i < watch.shown.size(); ++i) {
        ASSERT_TRUE(watch.shown[i]);
    }
    ASSERT_FALSE(framework::IsWaitCursorShown());
}

TEST(ViewCommands, ExtractThenViewUsesTheWorkspace) {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    s.Select({0});
    AnswerFolder(s.session, u"Out");
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_EXTRACT));
    // Clears the selection on all rows. Without this row 0 would still be the lowest selected and
    // View would show a.txt.
    s.List().SetItemState(-1, 0, framework::LVIS_SELECTED);
    s.Select({1});

    ASSERT_TRUE(s.session.Command(ids::ID_FILE_VIEW));

    // Each command keeps to its own folder: a.txt went only to Out, where b.txt does not appear,
    // and a.txt in the workspace is still the empty placeholder.
    ASSERT_EQ(Files(s.Documents() / "Out"), QStringList{"a.txt=alpha"});
    ASSERT_EQ(Files(s.session.Workspace()),
              (QStringList{"a.txt=", "b.txt=bravo", "c.txt=", "d.txt="}));
    // The log also holds the Extract dialog from before, so the View dialog is the last one.
    ASSERT_EQ(Dialogs(s.session).back(), QString("140 View|1013=bravo"));
}

TEST(ViewCommands, ExtractAllFlattensEveryFile) {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "All");

    // Nothing is selected here; this command takes every file of the archive regardless.
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_EXTRACT_ALL));

    // With no folder chosen the dialog keeps its first one.
    ASSERT_EQ(Files(s.Documents() / "All"),
              (QStringList{"a.txt=alpha", "b.txt=bravo", "c.txt=charlie", "d.txt=delta"}));
    ASSERT_FALSE(framework::IsWaitCursorShown());
}

// One extraction to a storage card: which card and folder to pick in the dialog, which command to
// send, and the files that must then be there.
struct ExtractToACardRow {
    std::string name;
    QString card;
    QString folder;
    int command;
    QStringList files;
};

std::vector<ExtractToACardRow> ExtractToACardRows() {
    std::vector<ExtractToACardRow> rows;
    // Rows 0 and 2 are selected.
    rows.push_back({"Extract_onto_Storage_Card", "Storage Card", "Music",
                    static_cast<int>(ids::ID_FILE_EXTRACT),
                    QStringList{"a.txt=alpha", "c.txt=charlie"}});
    // The same two rows are selected as in the other case, but all four files are expected, since
    // Extract all does not look at the selection.
    rows.push_back({"Extract_all_onto_SD", "SD", "Photos",
                    static_cast<int>(ids::ID_FILE_EXTRACT_ALL),
                    QStringList{"a.txt=alpha", "b.txt=bravo", "c.txt=charlie", "d.txt=delta"}});
    return rows;
}

class ExtractToACardTest : public testing::TestWithParam<ExtractToACardRow> {};

TEST_P(ExtractToACardTest, WritesTheFilesThere) {
    const ExtractToACardRow& row = GetParam();
    OpenSession s;
    // The folder also exists in main memory under the same name, so a file written to the wrong
    // location would be found there.
    std::filesystem::create_directories(s.Documents() / row.folder.toStdString());
    // The folders offered for a card lie under "My Documents" on that card. For the first case
    // this is the Music folder below it.
    const std::filesystem::path onCard =
        s.session.InsertCard(row.card.toStdString()) / "My Documents" / row.folder.toStdString();
    std::filesystem::create_directories(onCard);
    s.Select({0, 2});
    // The answer is queued after the card and its folder exist, so both can be found when the
    // dialog opens.
    AnswerLocation(s.session, row.card.toStdU16String(), row.folder.toStdU16String());

    ASSERT_TRUE(s.session.Command(static_cast<framework::CommandId>(row.command)));

    ASSERT_EQ(Files(onCard), row.files);
    // The folder of the same name in main memory gets nothing.
    ASSERT_EQ(Files(s.Documents() / row.folder.toStdString()), QStringList{});
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cards, ExtractToACardTest, testing::ValuesIn(ExtractToACardRows()),
                         test_support::RowName());

TEST(ViewCommands, CardTakenOutBeforeOkWritesNothing) {
    OpenSession s;
    const std::filesystem::path card = s.session.InsertCard("Storage Card");
    std::filesystem::create_directories(card / "My Documents" / "Music");
    s.Select({0, 1});
    // The card goes after its folder has been picked and before OK is taken, so the command is
    // left with a path that was valid when chosen.
    AnswerLocation(s.session, u"Storage Card", u"Music",
                   [&s] { s.session.RemoveCard("Storage Card"); });

    // The command still returns true; the failures are reported through boxes.
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_EXTRACT));

    // Every row fails on its own output file; no folder is made for it.
    ASSERT_EQ(
        ToQStringList(s.session.MessageBoxes()),
        (QStringList{"r1ivuva|Error opening output file(s)|10", "Unzip|Request a file error|10",
                     "r1ivuva|Error opening output file(s)|10", "Unzip|Request a file error|10"}));
    // The folder of the card was not made again, so nothing was written to a plain folder in its
    // place.
    ASSERT_FALSE(std::filesystem::exists(card));
    ASSERT_TRUE(s.session.HasWindow());
}

// The same check is run for both extracting commands, as each opens the folder dialog.
struct CancelledExtractWritesNothingRow {
    std::string name;
    int command;
};

std::vector<CancelledExtractWritesNothingRow> CancelledExtractWritesNothingRows() {
    std::vector<CancelledExtractWritesNothingRow> rows;
    rows.push_back({"Extract", static_cast<int>(ids::ID_FILE_EXTRACT)});
    rows.push_back({"Extract_all", static_cast<int>(ids::ID_FILE_EXTRACT_ALL)});
    return rows;
}

class CancelledExtractTest : public testing::TestWithParam<CancelledExtractWritesNothingRow> {};

TEST_P(CancelledExtractTest, WritesNothing) {
    const CancelledExtractWritesNothingRow& row = GetParam();
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    s.Select({0, 1});
    // The answer does nothing in the dialog and closes it with Cancel.
    s.session.Host().QueueDialogAnswer({{}, false});

    ASSERT_TRUE(s.session.Command(static_cast<framework::CommandId>(row.command)));

    // The folder was there to be written to, so its being empty is due to the Cancel. The
    // workspace and the boxes are checked too, to show that the command stopped without a trace.
    ASSERT_EQ(Files(s.Documents() / "Out"), QStringList{});
    ASSERT_EQ(Files(s.session.Workspace()), (QStringList{"a.txt=", "b.txt=", "c.txt=", "d.txt="}));
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Commands, CancelledExtractTest,
                         testing::ValuesIn(CancelledExtractWritesNothingRows()),
                         test_support::RowName());

TEST(ViewCommands, CommentShowsTheConvertedComment) {
    OpenSession s;
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_COMMENT));
    // The field holds 说明, decoded from the GBK bytes that OpenSession stored as the archive's
    // comment.
    ASSERT_EQ(Dialogs(s.session), QStringList{"137 注解|1010=说明"});
}

// One property command and the single line that Dialogs must give for it. A "1003=*" in that line
// stands for a time that is checked by its form only.
struct PropertyCommandsRow {
    std::string name;
    int command;
    QString dialog;
};

std::vector<PropertyCommandsRow> PropertyCommandsRows() {
    std::vector<PropertyCommandsRow> rows;
    // Row 2 is the first selected one; the archive's time depends on when it was written.
    rows.push_back({"one_file", static_cast<int>(ids::ID_FILE_PROPERTY),
                    "136 属性|1002=c.txt|1003=2002/4/15  13:26|1004=1|1005=7|1007=7|"
                    "1009=0%"});
    // The archive has four files of 5, 5, 7 and 5 bytes, hence 4 and 22.
    rows.push_back({"the_archive", static_cast<int>(ids::ID_ARCHIVE_PROPERTY),
                    "136 属性|1002=docs.zip|1003=*|1004=4|1005=22|1007=22|1009=0%"});
    return rows;
}

class PropertyCommandTest : public testing::TestWithParam<PropertyCommandsRow> {};

TEST_P(PropertyCommandTest, ShowsTheRecordInItsDialog) {
    const PropertyCommandsRow& row = GetParam();
    OpenSession s;
    // Two rows are selected, but the property command for a file must show just one dialog, for
    // c.txt in row 2.
    s.Select({2, 3});

    ASSERT_TRUE(s.session.Command(static_cast<framework::CommandId>(row.command)));

    const QStringList dialogs = Dialogs(s.session);
    ASSERT_EQ(dialogs.size(), 1);
    QString shown = dialogs.front();
    // The time of the archive changes from run to run. It is cut out from "|1003=" up to "|1004=",
    // matched against the date pattern, and replaced by the star, so the rest of the line can be
    // compared exactly.
    if (row.dialog.contains("1003=*")) {
        const qsizetype at = shown.indexOf("|1003=");
        ASSERT_TRUE(at > 0);
        const qsizetype end = shown.indexOf("|1004=");
        // Months, days, hours and minutes may have one digit, as in 2002/4/15, and two spaces
        // stand between date and time.
        ASSERT_TRUE(QRegularExpression("^\\|1003=\\d{4}/\\d{1,2}/\\d{1,2}  \\d{1,2}:\\d{1,2}$")
                        .match(shown.mid(at, end - at))
                        .hasMatch());
        shown = shown.left(at) + "|1003=*" + shown.mid(end);
    }
    ASSERT_EQ(shown, row.dialog);
}

INSTANTIATE_TEST_SUITE_P(Commands, PropertyCommandTest, testing::ValuesIn(PropertyCommandsRows()),
                         test_support::RowName());

TEST(ViewCommands, PropertyWithoutSelectionShowsNothing) {
    OpenSession s;
    // The archive's properties need no selection. They are shown first and cleared from the log,
    // so the check below also covers a property dialog having run before.
    ASSERT_TRUE(s.session.Command(ids::ID_ARCHIVE_PROPERTY));
    s.session.Host().ClearLog();

    // The command is handled and returns true, yet shows neither a dialog nor a box.
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_PROPERTY));

    ASSERT_EQ(Dialogs(s.session), QStringList{});
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

TEST(ViewCommands, CancelledOpenLeavesAnEmptyPathForDialogs) {
    OpenSession s;
    std::filesystem::create_directories(s.Documents() / "Out");
    // An answer without a path is a cancelled file dialog. The archive opened before stays open,
    // but the view's path is emptied.
    s.session.Host().QueueFileDialogAnswer(std::nullopt);
    ASSERT_TRUE(s.session.Command(framework::ID_FILE_OPEN));
    s.session.Host().ClearLog();
    // The rows are still listed after the cancelled open, so row 0 can be selected and is again
    // a.txt.
    s.Select({0});

    // The dialogs get the emptied path and report that no archive opens ...
    s.session.View()->SendCommand(ids::ID_FILE_COMMENT);
    // The name a.txt still comes from the row, while the time and sizes are zero because no
    // archive could be read for them.
    s.session.View()->SendCommand(ids::ID_FILE_PROPERTY);
    s.session.View()->SendCommand(ids::ID_ARCHIVE_PROPERTY);
    ASSERT_EQ(
        Dialogs(s.session),
        (QStringList{"137 注解", "136 属性|1002=a.txt|1003=0/0/0  0:0|1004=1|1005=0|1007=0|1009=0%",
                     "136 属性"}));
    // Three dialogs were shown but only two boxes, so one of the commands opens its dialog without
    // an error.
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()),
              (QStringList{"Unzip|Error opening ZIP file|10", "Unzip|Error opening ZIP file|10"}));

    // ... while View and Extract still act on the open archive.
    s.session.Host().ClearLog();
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_VIEW));
    // Queued only after View has run, because the next dialog to open would take the answer.
    AnswerFolder(s.session, u"Out");
    ASSERT_TRUE(s.session.Command(ids::ID_FILE_EXTRACT));
    // Both commands are in the log now, View first, so its dialog is at the front.
    ASSERT_EQ(Dialogs(s.session).front(), QString("140 View|1013=alpha"));
    ASSERT_EQ(Files(s.Documents() / "Out"), QStringList{"a.txt=alpha"});
    ASSERT_EQ(ToQStringList(s.session.MessageBoxes()), QStringList{});
}

TEST(ViewCommands, TooLongWorkspacePathViewsNothing) {
    ProgramSession session;
    session.Start();
    // A read-only file that the workspace clearing cannot delete stays and is listed. Its name
    // fits a path alone, but not after the workspace path and a backslash; cut to 259
    // characters, the joined path would name another file.
    const std::size_t room = 259 - session.DevicePath(session.Workspace()).size() - 1;
    // The name is one character longer than the room left: room - 4 letters and the five of
    // "x.txt". With a workspace path of 20 characters the room is 238, the name has 239, and the
    // joined path comes to 20 + 1 + 239 = 260.
    const std::string name = std::string(room - 4, 'n') + "x.txt";
    const std::filesystem::path leftover = session.Workspace() / name;
    // Written after Start and before the archive is opened, so it is already in the workspace when
    // opening the archive clears it.
    test_support::WriteBytes(leftover, "left over");
    std::filesystem::permissions(
        leftover, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    session.OpenThroughDialog(
        session.DevicePath(session.WriteArchive("a.zip", ZipArchive{{File("a.txt", "alpha")}})));
    framework::CListCtrl& list = session.View()->GetListCtrl();
    // One row is the archive's a.txt and the other is the leftover file, so the clearing did leave
    // it in place.
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_EQ(Q(list.GetItemText(1, 0)), QString::fromStdString(name));
    list.SetItemState(1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    session.Host().ClearLog();

    ASSERT_TRUE(session.Command(ids::ID_FILE_VIEW));

    // The command gives up quietly: no View dialog for a wrong file and no error box.
    ASSERT_EQ(Dialogs(session), QStringList{});
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
    // Takes back the read-only state set above. With `add` the owner's write permission joins the
    // read permissions instead of replacing them.
    std::filesystem::permissions(leftover, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

}  // namespace
