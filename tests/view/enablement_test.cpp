// Which commands the File menu and the command bar offer, state by state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "tests/support/program/program_session.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::ProgramSession;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

// Puts a program session into a state described by a short phrase and checks which commands it
// then reports as enabled. Each table row pairs such a phrase with six expected flags. EnterState
// looks for keywords in the phrase, builds a small archive from them, opens it through the file
// dialog, and then selects rows, closes the archive or cancels a second open, in that order. The
// parameterized test starts a new session for each row, so no archive or selection carries over
// from one state to the next.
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
    // This replaces the whole archive, so a comment or long name set by the steps above would be
    // lost if a phrase combined them with this keyword.
    if (state.contains("folders")) {
        ZipEntry folder;
        folder.name = "only/";
        archive = ZipArchive{{folder}};
    }
    // The word "open" is never looked for: any phrase other than exactly "no archive" opens the
    // archive built above.
    if (state != "no archive") {
        session.OpenThroughDialog(session.DevicePath(session.WriteArchive("state.zip", archive)));
    }
    framework::CListCtrl& list = session.View()->GetListCtrl();
    // "two selected" also contains "selected", so it has to be tested first: "open, two selected"
    // gives 2 and selects rows 0 and 1, while "open, selected" gives 1 and selects row 0.
    const int selected = state.contains("two selected") ? 2 : state.contains("selected") ? 1 : 0;
    for (int i = 0; i < selected; ++i) {
        list.SetItemState(i, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    // Closing comes after the selection, so the close happens with a row still selected.
    if (state.contains("closed")) {
        ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));
    }
    if (state.contains("cancelled")) {
        // The answer must be queued before the command runs, because the command asks for it; no
        // value means the dialog was cancelled.
        session.Host().QueueFileDialogAnswer(std::nullopt);
        ASSERT_TRUE(session.Command(framework::ID_FILE_OPEN));
    }
}

struct CommandStatesRow {
    std::string name;
    QString state;
    bool close;
    bool extractAll;
    bool archiveProperty;
    bool view;
    bool extract;
    bool comment;
};

std::vector<CommandStatesRow> CommandStatesRows() {
    std::vector<CommandStatesRow> rows;
    // state                                       close  all    prop   view   extr   comment
    rows.push_back({"no_archive", "no archive", false, false, false, false, false, false});
    rows.push_back({"open_nothing_selected", "open", true, true, true, false, false, false});
    rows.push_back(
        {"open_one_row_selected", "open, selected", true, true, true, true, true, false});
    rows.push_back(
        {"open_two_rows_selected", "open, two selected", true, true, true, true, true, false});
    rows.push_back({"open_with_a_comment", "open, comment", true, true, true, false, false, true});
    rows.push_back({"only_folders_listed", "open, folders", true, true, true, false, false, false});
    // Row 0 is selected here, yet View and Extract stay disabled: a selected row is not enough
    // without an open archive.
    rows.push_back({"failed_open_placeholder_selected", "failed, selected", false, false, false,
                    false, false, false});
    rows.push_back({"closed_after_a_selection", "open, comment, selected, closed", false, false,
                    false, false, false, false});
    // A cancelled dialog must leave the open archive and its selection alone, so the flags equal
    // those of "open, selected".
    rows.push_back({"open_dialog_cancelled_row_selected", "open, selected, cancelled", true, true,
                    true, true, true, false});
    return rows;
}

class commandStates : public testing::TestWithParam<CommandStatesRow> {};

TEST_P(commandStates, row) {
    QString state = GetParam().state;
    bool close = GetParam().close;
    bool extractAll = GetParam().extractAll;
    bool archiveProperty = GetParam().archiveProperty;
    bool view = GetParam().view;
    bool extract = GetParam().extract;
    bool comment = GetParam().comment;
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    EnterState(session, state);

    ASSERT_EQ(session.IsEnabled(framework::ID_FILE_CLOSE), close);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_EXTRACT_ALL), extractAll);
    ASSERT_EQ(session.IsEnabled(ids::ID_ARCHIVE_PROPERTY), archiveProperty);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_VIEW), view);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_EXTRACT), extract);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_COMMENT), comment);
    // Commands without a rule are always offered, since the view handles them.
    ASSERT_TRUE(session.IsEnabled(framework::ID_FILE_OPEN));
    ASSERT_TRUE(session.IsEnabled(ids::ID_FILE_ABOUT));
    ASSERT_TRUE(session.IsEnabled(framework::ID_APP_EXIT));
    ASSERT_TRUE(session.IsEnabled(ids::ID_FILE_PROPERTY));
}

INSTANTIATE_TEST_SUITE_P(enablement, commandStates, testing::ValuesIn(CommandStatesRows()),
                         test_support::RowName());

}  // namespace
