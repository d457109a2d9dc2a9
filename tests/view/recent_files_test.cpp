// The two recent lists: the framework's, which the File menu shows and the registry keeps, and
// the view's four expectedSlots, which the recent commands open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <algorithm>

#include <QStringList>

#include <array>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/desktop_recent_files.h"
#include "framework/recent_file_list.h"
#include "platform/registry/registry.h"
#include "shell/dunmere_unzip_app.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"

using test_support::ProgramSession;
using test_support::Q;
using test_support::ToQStringList;
using test_support::ZipArchive;
using test_support::ZipEntry;

namespace {

using test_support::PrintTo;

// An archive named `stem`.zip holding one file `stem`.txt, so its rows say which one is open.
std::u16string WriteNamedArchive(ProgramSession& session, const std::string& stem) {
    // The modification time is left at the default of ZipEntry, and OpenRow relies on that for the
    // date it expects.
    ZipEntry entry;
    entry.name = stem + ".txt";
    // One byte of data gives the "1b" at the end of the row that OpenRow builds.
    entry.data = "1";
    return session.DevicePath(session.WriteArchive(stem + ".zip", ZipArchive{{entry}}));
}

// Writes a1.zip, a2.zip and a3.zip and opens them in that order; returns their paths.
std::array<std::u16string, 3> OpenThreeArchives(ProgramSession& session) {
    // All three archives are on disk before the first is opened, so no open depends on a file
    // written later.
    std::array<std::u16string, 3> paths{WriteNamedArchive(session, "a1"),
                                        WriteNamedArchive(session, "a2"),
                                        WriteNamedArchive(session, "a3")};
    // The order of opening is the order of age: a3 ends up newest and first in both lists, a1
    // oldest and last.
    for (const std::u16string& path : paths) {
        session.OpenThroughDialog(path);
    }
    return paths;
}

// Reads every slot of the view, empty ones included, so the result has kRecentFileCount entries
// and an expected list must be padded with "" for unused slots. FrameworkList differs in this: it
// leaves the unused ones out.
QStringList ViewSlots(const ProgramSession& session) {
    QStringList expectedSlots;
    for (int i = 0; i < view::kRecentFileCount; ++i) {
        expectedSlots << Q(session.View()->GetRecentSlot(i));
    }
    return expectedSlots;
}

// Stops at the first empty entry, so the result holds just the paths in use, newest first. An
// expected list here has no "" padding, unlike one for ViewSlots.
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
        // The session gives an item as its label and then its ID, and a label may hold spaces, so
        // the cut is at the last one. For "Recent files 57616 (grayed)" the last part is
        // "(grayed)", which toUInt turns into 0, so the grayed placeholder is not counted as a
        // recent item.
        const auto space = item.find_last_of(' ');
        const QString id = QString::fromStdString(item.substr(space + 1));
        if (id.toUInt() >= framework::ID_FILE_MRU_FILE1 &&
            id.toUInt() <= framework::ID_FILE_MRU_FILE4) {
            // The ID goes first here, so that a test can check the ID with startsWith and the file
            // name with endsWith, whatever stands between them.
            items << id + " " + QString::fromStdString(item.substr(0, space));
        }
    }
    return items;
}

// The one row the list shows while an archive from WriteNamedArchive is open. The stem is in the
// name, so comparing with this row tells which of several archives was opened.
QString OpenRow(const std::string& stem) {
    return QString::fromStdString(stem + ".txt|02/04/15|1b");
}

// Nothing is stored in the registry before Start, so this covers the defaults: four empty slots, a
// grayed placeholder in the File menu, no box and no rows.
TEST(RecentFiles, FirstRunWithoutTheKey) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    ASSERT_EQ(ViewSlots(session), (QStringList{"", "", "", ""}));
    const std::vector<std::string> menu = session.FileMenu();
    ASSERT_NE(std::find(menu.begin(), menu.end(), "Recent files 57616 (grayed)"), menu.end());
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{});
}

// Five different paths go into room for four. The oldest, a1, must drop out of both lists, and the
// rest stand newest first.
TEST(RecentFiles, FiveArchivesKeepTheLastFour) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QStringList paths;
    for (const char* stem : {"a1", "a2", "a3", "a4", "a5"}) {
        const std::u16string path = WriteNamedArchive(session, stem);
        paths << Q(path);
        session.OpenThroughDialog(path);
    }

    const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
    ASSERT_EQ(ViewSlots(session), newestFirst);
    ASSERT_EQ(FrameworkList(session), newestFirst);
    const QStringList menu = RecentMenuItems(session);
    ASSERT_EQ(menu.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The space after the number makes the whole ID match, not just its first digits.
        ASSERT_TRUE(menu[i].startsWith(QString::number(framework::ID_FILE_MRU_FILE1 + i) + " "))
            << qPrintable(menu[i]);
        // Item 0 must be a5 and item 3 must be a2, which is 5 - i for each.
        ASSERT_TRUE(menu[i].endsWith(QString("a%1.zip").arg(5 - i))) << qPrintable(menu[i]);
    }
}

// Shows where the two lists part: the framework's moves a reopened path to the front, while the
// view's leaves a path it already holds in its slot.
TEST(RecentFiles, ReopeningTheThirdMovesOnlyTheMenu) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto [a1, a2, a3] = OpenThreeArchives(session);

    // Before this both lists are a3, a2, a1. Afterwards the framework's is a1, a3, a2 and the
    // view's is unchanged.
    session.OpenThroughDialog(a1);

    ASSERT_EQ(FrameworkList(session), (QStringList{Q(a1), Q(a3), Q(a2)}));
    ASSERT_EQ(ViewSlots(session), (QStringList{Q(a3), Q(a2), Q(a1), ""}));
    // value(0) gives an empty string when there are no items, so an empty menu fails the check
    // instead of reading past the end.
    ASSERT_TRUE(RecentMenuItems(session).value(0).endsWith("a1.zip"));
    // The first menu item is labelled a1 but opens the view's slot 0.
    ASSERT_TRUE(session.Command(framework::ID_FILE_MRU_FILE1));
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{OpenRow("a3")});
    ASSERT_EQ(Q(session.View()->GetZipPath()), Q(a3));
}

// An archive opened by a recent command is not counted as newly used: a1 is last in both lists
// before the command and stays last after it.
TEST(RecentFiles, OpeningFromTheMenuReordersNeither) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto [a1, a2, a3] = OpenThreeArchives(session);

    // The offset counts from 0, so +2 is the third item and the view's slot 2, which holds a1.
    ASSERT_TRUE(session.Command(framework::ID_FILE_MRU_FILE1 + 2));

    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{OpenRow("a1")});
    ASSERT_TRUE(session.View()->IsArchiveOpened());
    ASSERT_EQ(ViewSlots(session), (QStringList{Q(a3), Q(a2), Q(a1), ""}));
    ASSERT_EQ(FrameworkList(session), (QStringList{Q(a3), Q(a2), Q(a1)}));
}

TEST(RecentFiles, LetterCaseOfAMissingArchiveMakesANewViewEntry) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    // No file has either spelling, so each is kept as typed.
    const std::u16string path = session.DevicePath(session.Root() / "Mixed.zip");
    std::u16string otherCase = path;
    // "Mixed.zip" has nine characters, so this changes the file name alone and leaves the folder
    // part of the path as it was.
    otherCase.replace(otherCase.size() - 9, 9, u"MIXED.ZIP");

    session.OpenThroughDialog(path);
    session.OpenThroughDialog(otherCase);

    // The view compares paths with letter case, so the two spellings take two slots, the later one
    // first.
    ASSERT_EQ(ViewSlots(session), (QStringList{Q(otherCase), Q(path), "", ""}));
    // The framework's list compares paths as the device does, without letter case.
    ASSERT_EQ(FrameworkList(session), QStringList{Q(otherCase)});
}

TEST(RecentFiles, TypedLetterCaseOpensTheArchiveUnderItsOwnSpelling) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::u16string path = WriteNamedArchive(session, "Mixed");
    std::u16string otherCase = path;
    otherCase.replace(otherCase.size() - 9, 9, u"MIXED.ZIP");

    // The file on disk is Mixed.zip. The single row and the absence of boxes below show that the
    // upper-case spelling opened it.
    session.OpenThroughDialog(otherCase);
    ASSERT_EQ(ToQStringList(session.Rows()).size(), 1);
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
    session.OpenThroughDialog(path);

    // Had the first open been kept as typed, the view would now hold two entries, since it tells
    // letter case apart. One entry means that both opens were recorded under the spelling on disk.
    ASSERT_EQ(ViewSlots(session), (QStringList{Q(path), "", "", ""}));
    ASSERT_EQ(FrameworkList(session), QStringList{Q(path)});
}

TEST(RecentFiles, NextStartFindsTheRecentArchives) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::u16string a1 = WriteNamedArchive(session, "a1");
    const std::u16string a2 = WriteNamedArchive(session, "a2");
    session.OpenThroughDialog(a1);
    session.OpenThroughDialog(a2);
    // The first run has to end through Exit and Finish before the same session starts again; the
    // second run then has only what was stored to fill its lists from.
    ASSERT_TRUE(session.Command(framework::ID_APP_EXIT));
    ASSERT_EQ(session.Finish(), 0);

    ASSERT_TRUE(session.Start());

    ASSERT_EQ(ViewSlots(session), (QStringList{Q(a2), Q(a1), "", ""}));
    ASSERT_EQ(FrameworkList(session), (QStringList{Q(a2), Q(a1)}));
    ASSERT_EQ(RecentMenuItems(session).size(), 2);
    // Slot 1 holds a1, the older of the two, so the restored entry is shown to be usable and not
    // just displayed.
    ASSERT_TRUE(session.Command(framework::ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(ToQStringList(session.Rows()), QStringList{OpenRow("a1")});
}

// One case of RecentSlotsTest: the values put in the registry before the start and the four slots
// the view must then have.
struct SlotsReadFromTheRegistryRow {
    std::string name;
    QStringList stored;  // File1..File4, "-" for a missing value
    QStringList expectedSlots;
};

std::vector<SlotsReadFromTheRegistryRow> SlotsReadFromTheRegistryRows() {
    std::vector<SlotsReadFromTheRegistryRow> rows;
    // A backslash and 258 letters make 259 characters, the longest path a slot takes. The last
    // case adds one letter, which makes 260, and expects an empty slot.
    const QString longest = "\\" + QString(258, 'x');
    rows.push_back({"all_four", QStringList{"\\a", "\\b", "\\c", "\\d"},
                    QStringList{"\\a", "\\b", "\\c", "\\d"}});
    // A missing value leaves its own slot empty. Later values do not move up: File3 still goes to
    // slot 2.
    rows.push_back({"a_value_missing", QStringList{"\\a", "-", "\\c", "-"},
                    QStringList{"\\a", "", "\\c", ""}});
    rows.push_back({"longest_path_that_fits", QStringList{longest, "-", "-", "-"},
                    QStringList{longest, "", "", ""}});
    // A value that does not fit is dropped whole, not cut short, and File2 after it is still read.
    rows.push_back({"path_too_long_for_a_slot", QStringList{longest + "y", "\\b", "-", "-"},
                    QStringList{"", "\\b", "", ""}});
    return rows;
}

class RecentSlotsTest : public testing::TestWithParam<SlotsReadFromTheRegistryRow> {};

TEST_P(RecentSlotsTest, AreReadFromTheRegistry) {
    const SlotsReadFromTheRegistryRow& row = GetParam();
    ProgramSession session;
    std::vector<std::pair<std::u16string, std::u16string>> values;
    for (int i = 0; i < row.stored.size(); ++i) {
        // For "-" no value is written at all, which is a different state from a value holding an
        // empty string.
        if (row.stored[i] != "-") {
            values.emplace_back(u"File" + QString::number(i + 1).toStdU16String(),
                                row.stored[i].toStdU16String());
        }
    }
    // The values must be there before Start, because the view's slots are compared right after it
    // with no archive opened in between.
    ASSERT_TRUE(platform::registry::SetStringValues(platform::registry::Hive::CurrentUser,
                                                    view::kRecentFileListKey, values));

    ASSERT_TRUE(session.Start());

    ASSERT_EQ(ViewSlots(session), row.expectedSlots);
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Stored, RecentSlotsTest, testing::ValuesIn(SlotsReadFromTheRegistryRows()),
                         test_support::RowName());

TEST(RecentFiles, RecentCommandOnAnEmptySlotFails) {
    ProgramSession session;
    // Only File1 is stored, so slot 1 is empty. WriteNamedArchive works before Start, as it needs
    // the session's folders and not the running program.
    ASSERT_TRUE(platform::registry::SetStringValues(
        platform::registry::Hive::CurrentUser, view::kRecentFileListKey,
        {{u"File1", WriteNamedArchive(session, "a1")}}));
    ASSERT_TRUE(session.Start());

    // The command itself counts as handled and returns true; the failure shows only in the boxes
    // and in IsArchiveOpened.
    ASSERT_TRUE(session.Command(framework::ID_FILE_MRU_FILE1 + 1));

    ASSERT_EQ(ToQStringList(session.MessageBoxes()),
              (QStringList{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                           "Unzip|File open failure!|30"}));
    ASSERT_TRUE(!session.View()->IsArchiveOpened());
}

// An archive opened is in the desktop's list of recent files too, as a file URI.
TEST(RecentFiles, OpenedArchiveJoinsTheDesktopsList) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto path = session.WriteArchive("desk.zip", {{test_support::File("a.txt", "a")}});
    // Any list left from before goes first, so the entry found below can only come from this open.
    // It is no error if there is no such file.
    std::filesystem::remove(framework::DesktopRecentFilesPath());

    session.OpenThroughDialog(session.DevicePath(path));

    std::ifstream list(framework::DesktopRecentFilesPath());
    const std::string text((std::istreambuf_iterator<char>(list)),
                           std::istreambuf_iterator<char>());
    // The URI is made from the host's path, not from the device path that was typed into the
    // dialog.
    ASSERT_NE(text.find("href=\"file://" + path.string() + "\""), std::string::npos) << text;
}

}  // namespace
