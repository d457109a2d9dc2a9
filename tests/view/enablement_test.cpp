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

// A stored entry with a little content and the default date; only the name differs between files.
ZipEntry File(std::string name) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = "data";
    return entry;
}

// What the archive opened before the commands are asked holds, if one is opened at all.
enum class Opened {
    nothing,
    threeFiles,
    // The second placeholder cannot be made: its name is too long for the workspace.
    failedPlaceholder,
    onlyAFolder,
};

// The defaults describe an archive of three files, opened with nothing selected, so a row names
// only what differs. EnterState applies the fields in a fixed order: open, select, close,
// cancelled dialog.
struct State {
    Opened opened = Opened::threeFiles;
    bool comment = false;
    int selected = 0;
    bool closed = false;
    bool openCancelled = false;
};

// Brings a fresh session into the state.
void EnterState(ProgramSession& session, const State& state) {
    ZipArchive archive{{File("a.txt"), File("b.txt"), File("c.txt")}};
    if (state.comment) {
        archive.comment = "a comment";
    }
    if (state.opened == Opened::failedPlaceholder) {
        // Only the second entry is renamed, so a good one stands on either side of it.
        archive.entries[1].name = std::string(250, 'n');
    }
    if (state.opened == Opened::onlyAFolder) {
        ZipEntry folder;
        folder.name = "only/";
        // The trailing slash makes the entry a folder. The whole archive is replaced, and a
        // comment set above goes with it.
        archive = ZipArchive{{folder}};
    }
    if (state.opened != Opened::nothing) {
        session.OpenThroughDialog(session.DevicePath(session.WriteArchive("state.zip", archive)));
    }
    framework::CListCtrl& list = session.View()->GetListCtrl();
    // Selects rows from the top, so `selected` must not exceed the number of rows listed.
    for (int i = 0; i < state.selected; ++i) {
        list.SetItemState(i, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    if (state.closed) {
        // A failed ASSERT returns from this helper only, and the test body goes on to its own
        // checks. It also requires the helper to return void.
        ASSERT_TRUE(session.Command(framework::ID_FILE_CLOSE));
    }
    if (state.openCancelled) {
        // The answer has to be queued before the command that opens the dialog; the empty one
        // stands for a cancelled dialog.
        session.Host().QueueFileDialogAnswer(std::nullopt);
        ASSERT_TRUE(session.Command(framework::ID_FILE_OPEN));
    }
}

// Which of the commands with a rule the File menu and the command bar offer.
struct Offered {
    // Everything starts as not offered, so the constants below name only the commands a state does
    // offer.
    bool close = false;
    bool extractAll = false;
    bool archiveProperty = false;
    bool view = false;
    bool extract = false;
    bool comment = false;
};

constexpr Offered kNothing{};
constexpr Offered kTheArchive{.close = true, .extractAll = true, .archiveProperty = true};
constexpr Offered kTheArchiveAndItsRows{
    .close = true, .extractAll = true, .archiveProperty = true, .view = true, .extract = true};
constexpr Offered kTheArchiveAndItsComment{
    .close = true, .extractAll = true, .archiveProperty = true, .comment = true};

struct CommandStatesRow {
    std::string name;
    State state;
    Offered offered;
};

std::vector<CommandStatesRow> CommandStatesRows() {
    std::vector<CommandStatesRow> rows;
    rows.push_back({"no_archive", {.opened = Opened::nothing}, kNothing});
    // The empty braces take State's defaults: three files open, no row selected.
    rows.push_back({"open_nothing_selected", {}, kTheArchive});
    rows.push_back({"open_one_row_selected", {.selected = 1}, kTheArchiveAndItsRows});
    rows.push_back({"open_two_rows_selected", {.selected = 2}, kTheArchiveAndItsRows});
    rows.push_back({"open_with_a_comment", {.comment = true}, kTheArchiveAndItsComment});
    rows.push_back({"only_folders_listed", {.opened = Opened::onlyAFolder}, kTheArchive});
    // A row is selected here, yet nothing is expected: after a failed open the selection alone
    // must not offer View or Extract.
    rows.push_back({"failed_open_placeholder_selected",
                    {.opened = Opened::failedPlaceholder, .selected = 1},
                    kNothing});
    // By the rows above, the comment and the selection would offer every command in the table
    // while the archive is open, so this row shows that closing withdraws them all.
    rows.push_back(
        {"closed_after_a_selection", {.comment = true, .selected = 1, .closed = true}, kNothing});
    // Expects the same as one selected row without the dialog: cancelling must leave the open
    // archive and its selection alone.
    rows.push_back({"open_dialog_cancelled_row_selected",
                    {.selected = 1, .openCancelled = true},
                    kTheArchiveAndItsRows});
    return rows;
}

class EnablementTest : public testing::TestWithParam<CommandStatesRow> {};

// Each row gets a session of its own, so no state carries over. The checks are ASSERTs, so the
// first mismatch ends the row and later ones are not reported.
TEST_P(EnablementTest, OffersTheCommandsOfTheState) {
    const CommandStatesRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    EnterState(session, row.state);

    ASSERT_EQ(session.IsEnabled(framework::ID_FILE_CLOSE), row.offered.close);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_EXTRACT_ALL), row.offered.extractAll);
    ASSERT_EQ(session.IsEnabled(ids::ID_ARCHIVE_PROPERTY), row.offered.archiveProperty);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_VIEW), row.offered.view);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_EXTRACT), row.offered.extract);
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_COMMENT), row.offered.comment);
    // Open with the desktop follows View; Test follows Extract all.
    ASSERT_EQ(session.IsEnabled(ids::ID_FILE_OPEN_WITH), row.offered.view);
    // These two have no field in Offered; they are compared with the command whose rule they
    // share, so a row cannot set them apart.
    ASSERT_EQ(session.IsEnabled(ids::ID_ARCHIVE_TEST), row.offered.extractAll);
    // Commands without a rule are always offered, since the view handles them.
    ASSERT_TRUE(session.IsEnabled(framework::ID_FILE_OPEN));
    // Checked in every state, including those with no archive open.
    ASSERT_TRUE(session.IsEnabled(ids::ID_FILE_ABOUT));
    ASSERT_TRUE(session.IsEnabled(framework::ID_APP_EXIT));
    ASSERT_TRUE(session.IsEnabled(ids::ID_FILE_PROPERTY));
}

// ValuesIn copies the rows, so the temporary vector need not outlive this statement.
INSTANTIATE_TEST_SUITE_P(States, EnablementTest, testing::ValuesIn(CommandStatesRows()),
                         test_support::RowName());

}  // namespace
