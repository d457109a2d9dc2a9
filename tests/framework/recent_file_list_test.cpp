/*
 * Checks the list of recently opened files: its order in memory, its numbered values in the
 * registry, its items in the File menu and the shortening of long paths. Tests fill a list of four
 * places through Add or ReadList and look at it through the helpers: Entries for memory,
 * RegistryValue for what is stored, UpdatedMenu for what the user sees. Changes stay in memory
 * until WriteList is called, so the store tests write before they look at the registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cmd_ui.h"
#include "framework/menu.h"
#include "framework/recent_file_list.h"
#include "platform/registry/registry.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace framework;
using framework_test::Utf8;
namespace registry = platform::registry;

constexpr std::u16string_view kKey = u"Software\\Dunmere\\Unzip\\Recent File List";

// Unused places come back as empty strings, so a list of four always gives four entries and a gap
// shows up in the comparison.
std::vector<std::string> Entries(const CRecentFileList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.push_back(Utf8(list[i]));
    }
    return entries;
}

// Reads the value straight from the registry, not through the list, so that a mistake made alike
// in reading and writing cannot hide. A missing key and a missing value give different markers.
std::string RegistryValue(std::u16string_view name) {
    const std::optional<registry::Key> key = registry::Key::Open(registry::Hive::CurrentUser, kKey);
    if (!key) {
        return "<no key>";
    }
    std::array<char16_t, 260> buffer{};
    // The size is in bytes, not characters: 260 units of two bytes make 520.
    std::uint32_t size = sizeof(buffer);
    std::uint32_t type = 0;
    if (key->QueryValueW(name, &type, buffer.data(), &size) != registry::kErrorSuccess) {
        return "<missing>";
    }
    // The view ends at the first null, so a stored terminator does not become part of the compared
    // text.
    return Utf8(std::u16string_view(buffer.data()));
}

struct AddRow {
    const char* name;
    std::vector<std::u16string> added;
    std::vector<std::string> entries;
};

using test_support::PrintTo;

class RecentAddTest : public ::testing::TestWithParam<AddRow> {};

TEST_P(RecentAddTest, KeepsTheNewestFirst) {
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    for (const std::u16string& path : GetParam().added) {
        list.Add(path);
    }
    EXPECT_EQ(Entries(list), GetParam().entries);
}

// In ExistingMovesUp the list stands at c, b, a after three additions; adding a again takes it
// from the third place to the top, giving a, c, b with no duplicate. The comparison ignores case,
// but the newest spelling is the one kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecentAddTest,
    ::testing::Values(
        AddRow{"NewGoesOnTop", {u"\\a.zip", u"\\b.zip"}, {"\\b.zip", "\\a.zip", "", ""}},
        AddRow{"ExistingMovesUp",
               {u"\\a.zip", u"\\b.zip", u"\\c.zip", u"\\a.zip"},
               {"\\a.zip", "\\c.zip", "\\b.zip", ""}},
        AddRow{"FifthDropsTheOldest",
               {u"\\1.zip", u"\\2.zip", u"\\3.zip", u"\\4.zip", u"\\5.zip"},
               {"\\5.zip", "\\4.zip", "\\3.zip", "\\2.zip"}},
        AddRow{"OtherCaseIsTheSamePathInItsNewSpelling",
               {u"\\My Documents\\a.zip", u"\\b.zip", u"\\MY DOCUMENTS\\A.ZIP"},
               {"\\MY DOCUMENTS\\A.ZIP", "\\b.zip", "", ""}},
        AddRow{"TopAgainChangesNothing", {u"\\a.zip", u"\\a.zip"}, {"\\a.zip", "", "", ""}},
        AddRow{"EmptyPathIgnored", {u"\\a.zip", u""}, {"\\a.zip", "", "", ""}}),
    test_support::RowName());

class RecentStoreTest : public framework_test::FrameworkTest {};

// ReadList replaces what is in memory even when there is no key to read, so the stale entry
// vanishes. Neither Add nor ReadList creates the key.
TEST_F(RecentStoreTest, MissingKeyGivesAnEmptyList) {
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    list.Add(u"\\stale.zip");
    list.ReadList();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(registry::Key::Open(registry::Hive::CurrentUser, kKey).has_value());
}

TEST_F(RecentStoreTest, WritesFileOneNewestAndRemovesUnusedValues) {
    ASSERT_TRUE(registry::SetStringValues(registry::Hive::CurrentUser, kKey,
                                          {{u"File1", u"\\x.zip"},
                                           {u"File2", u"\\y.zip"},
                                           {u"File3", u"\\z.zip"},
                                           {u"File4", u"\\w.zip"}}));
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    list.ReadList();
    ASSERT_EQ(Entries(list),
              (std::vector<std::string>{"\\x.zip", "\\y.zip", "\\z.zip", "\\w.zip"}));
    // Removing the last place first keeps index 2 pointing at z. The list goes from x, y, z, w to
    // x, y, and the addition then pushes both down one place.
    list.Remove(3);
    list.Remove(2);
    list.Add(u"\\\u4E2D\u6587.zip");
    ASSERT_TRUE(list.WriteList());
    EXPECT_EQ(RegistryValue(u"File1"), "\\\u4E2D\u6587.zip");
    EXPECT_EQ(RegistryValue(u"File2"), "\\x.zip");
    EXPECT_EQ(RegistryValue(u"File3"), "\\y.zip");
    // Four values were stored before and three entries remain, so WriteList has to delete File4;
    // otherwise w would return at the next ReadList.
    EXPECT_EQ(RegistryValue(u"File4"), "<missing>");

    CRecentFileList reread(std::u16string(kKey), u"File%d", 4);
    reread.ReadList();
    EXPECT_EQ(Entries(reread), Entries(list));
}

TEST_F(RecentStoreTest, EntriesKeepTheirPositions) {
    ASSERT_TRUE(
        registry::SetStringValues(registry::Hive::CurrentUser, kKey, {{u"File2", u"\\b.zip"}}));
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    list.ReadList();
    // Entries are positional: File2 stays the second entry even without a File1.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "\\b.zip", "", ""}));
    // With no first entry the menu shows none: numbers and commands stay those of the values.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kMainResource));
    CCmdUI ui;
    ui.m_pMenu = menu.GetSubMenu(0);
    ui.m_nID = 57616;
    // Positions count separators too: Open, Close and a separator come before the recent files
    // item, which puts it at 3.
    ui.m_nIndex = 3;
    list.UpdateMenu(&ui);
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_EQ(Utf8(menu.GetSubMenu(0)->GetMenuString(3, MF_BYPOSITION)), "Recent files");
}

// The File menu of the program's resource, updated from `list` the way the frame does it.
std::vector<std::string> UpdatedMenu(CRecentFileList& list, CMenu& menu) {
    CMenu* file = menu.GetSubMenu(0);
    CCmdUI ui;
    ui.m_pMenu = file;
    ui.m_nID = 57616;
    ui.m_nIndex = 3;
    // This is the count before the update. UpdateMenu may add items, so the loop below asks the
    // menu for its count again.
    ui.m_nIndexMax = static_cast<unsigned>(file->GetMenuItemCount());
    list.UpdateMenu(&ui);
    std::vector<std::string> items;
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        const unsigned state = file->GetMenuState(static_cast<unsigned>(i), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            continue;
        }
        // Each string is the command id followed by the label; for a recent file the label itself
        // begins with the entry's number, as in "57616 1 /home/...".
        items.push_back(std::to_string(file->GetMenuItemID(i)) + " " +
                        Utf8(file->GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION)) +
                        ((state & MF_GRAYED) != 0 ? " (grayed)" : ""));
    }
    return items;
}

TEST_F(RecentStoreTest, EmptyListLeavesTheItemGrayed) {
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kMainResource));
    EXPECT_EQ(UpdatedMenu(list, menu), (std::vector<std::string>{"57601 Open...", "57602 Close",
                                                                 "57616 Recent files (grayed)",
                                                                 "32773 About...", "57665 Exit"}));
}

// The placeholder's id 57616 goes to the first entry and 57617 to the second. The file added last
// is the newest and so gets number 1.
TEST_F(RecentStoreTest, EntriesReplaceTheItemWithNumberedCommands) {
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    list.Add(u"\\home\\alice\\old.zip");
    list.Add(u"\\home\\alice\\\u4F1A\u8BAE.zip");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kMainResource));
    // The menu names the files as the desktop does; the registry keeps the device paths.
    EXPECT_EQ(UpdatedMenu(list, menu),
              (std::vector<std::string>{
                  "57601 Open...", "57602 Close", "57616 1 /home/alice/\u4F1A\u8BAE.zip",
                  "57617 2 /home/alice/old.zip", "32773 About...", "57665 Exit"}));
    EXPECT_EQ(Utf8(list[1]), "\\home\\alice\\old.zip");
}

TEST_F(RecentStoreTest, MyDocumentsShowsAsItsHostFolder) {
    // The variable has to be set before the label is made, since it names the host folder that
    // stands for \My Documents.
    test_support::ScopedEnv documents("DUNMERE_MY_DOCUMENTS", std::string("/srv/docs"));
    CRecentFileList list(std::u16string(kKey), u"File%d", 4);
    list.Add(u"\\My Documents\\a.zip");
    EXPECT_EQ(Utf8(list.MenuLabel(0)), "1 /srv/docs/a.zip");
}

struct AbbreviationRow {
    const char* name;
    std::u16string path;
    int limit;
    std::string shown;
    // Device paths use the default backslash; rows with host paths have to name the slash
    // themselves.
    char16_t separator = u'\\';
};

class AbbreviationTest : public ::testing::TestWithParam<AbbreviationRow> {};

TEST_P(AbbreviationTest, ShortensLongPaths) {
    const std::u16string shown =
        AbbreviatePath(GetParam().path, GetParam().limit, GetParam().separator);
    EXPECT_EQ(Utf8(shown), GetParam().shown);
    // A leaf name is never cut, so a result may exceed the limit and the bound is loose: the 25
    // characters of averyveryverylongname.zip pass with a limit of 10, where the bound is 50.
    EXPECT_LE(shown.size(), std::max<std::size_t>(GetParam().limit, 1) + 40);
}

// The limit is inclusive. In TakesAsManyTrailingFoldersAsFit the result is exactly 22 characters
// long, and keeping \d as well would make it 24. When even the first folder, the dots and the leaf
// are too long together, the leaf stands alone, without a separator before it.
INSTANTIATE_TEST_SUITE_P(
    Rows, AbbreviationTest,
    ::testing::Values(
        AbbreviationRow{"FitsWhole", u"\\My Documents\\a.zip", 30, "\\My Documents\\a.zip"},
        AbbreviationRow{"KeepsFirstFolderAndTail", u"\\Storage Card\\zips\\2024\\archive.zip", 30,
                        "\\Storage Card\\...\\archive.zip"},
        AbbreviationRow{"TakesAsManyTrailingFoldersAsFit", u"\\A\\b\\c\\d\\e\\long-name.zip", 22,
                        "\\A\\...\\e\\long-name.zip"},
        AbbreviationRow{"LeafOnlyWhenNothingElseFits", u"\\Storage Card\\zips\\archive.zip", 12,
                        "archive.zip"},
        AbbreviationRow{"OverlongLeafStaysWhole", u"\\a\\averyveryverylongname.zip", 10,
                        "averyveryverylongname.zip"},
        AbbreviationRow{"HostPathKeepsFirstFolderAndTail", u"/home/alice/zips/2024/archive.zip", 24,
                        "/home/.../archive.zip", u'/'},
        AbbreviationRow{"HostPathLeafOnlyWhenNothingElseFits", u"/home/alice/archive.zip", 12,
                        "archive.zip", u'/'}),
    test_support::RowName());

}  // namespace
