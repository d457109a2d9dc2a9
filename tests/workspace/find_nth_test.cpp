/*
 * Checks lookups that count from 1: the n-th folder or file that matches a pattern, and the n-th
 * storage card in the root. Find and Card wrap the two calls and turn a failed lookup into
 * nullopt, so a test compares one optional name. The folder tests run on real entries made in
 * SetUp, while the card tests must set their environment variable before they call Card.
 */
#include "workspace/find_nth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/bounded_string.h"
#include "platform/text_utf.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A folder that enumerates, names sorted, as: folder A, file Ax, folder B, file By.
class FindNthEntryTest : public ::testing::Test {
  protected:
    // Folders and files alternate, so a count that mixed the kinds would show: the second folder
    // is B, but the second entry is Ax.
    void SetUp() override {
        fs::create_directory(m_dir / "A");
        std::ofstream(m_dir / "Ax").put('x');
        fs::create_directory(m_dir / "B");
        std::ofstream(m_dir / "By").put('y');
    }

    std::optional<std::u16string> Find(int n, bool directories) const {
        platform::WidePath name{};
        // The filler lets the check below tell an untouched buffer from one that was emptied.
        name.fill(u'#');
        const std::u16string pattern = m_dir.DevicePath() + u"\\*.*";
        if (!workspace::FindNthEntry(name.data(), n, pattern.c_str(), directories)) {
            EXPECT_EQ(name[0], u'#') << "the buffer is left alone when nothing is found";
            return std::nullopt;
        }
        return std::u16string(platform::BoundedView(name));
    }

    test_support::TempDir m_dir;
};

struct NthCase {
    const char* name;
    int n;
    bool directories;
    std::optional<std::u16string> found;
};

using test_support::PrintTo;

// The folder fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FindNthEntryTableTest : public FindNthEntryTest,
                              public ::testing::WithParamInterface<NthCase> {};

TEST_P(FindNthEntryTableTest, CountsOnlyTheKindAskedFor) {
    EXPECT_EQ(Find(GetParam().n, GetParam().directories), GetParam().found);
}

// For each kind the rows run one past the last entry, and 0 and -1 lie below the first.
INSTANTIATE_TEST_SUITE_P(
    FoldersAndFiles, FindNthEntryTableTest,
    ::testing::Values(NthCase{"FirstFolder", 1, true, u"A"}, NthCase{"SecondFolder", 2, true, u"B"},
                      NthCase{"NoThirdFolder", 3, true, std::nullopt},
                      NthCase{"FirstFile", 1, false, u"Ax"}, NthCase{"SecondFile", 2, false, u"By"},
                      NthCase{"NoThirdFile", 3, false, std::nullopt},
                      NthCase{"ZeroFindsNothing", 0, true, std::nullopt},
                      NthCase{"NegativeFindsNothing", -1, false, std::nullopt}),
    test_support::RowName());

TEST_F(FindNthEntryTest, FolderWithAnotherFlagCountsAsFileToo) {
    // A hidden folder carries 0x12: the directory flag and one more.
    fs::create_directory(m_dir / ".hidden");
    // "." sorts before "A", so the hidden folder comes first in both counts and moves Ax from
    // first file to second.
    EXPECT_EQ(Find(1, true), u".hidden");
    EXPECT_EQ(Find(1, false), u".hidden");
    EXPECT_EQ(Find(2, false), u"Ax");
}

TEST_F(FindNthEntryTest, MissingDirectoryFindsNothing) {
    platform::WidePath name{};
    // The pattern is built here because Find looks only in the fixture's own folder.
    const std::u16string pattern = m_dir.DevicePath("missing") + u"\\*.*";
    EXPECT_FALSE(workspace::FindNthEntry(name.data(), 1, pattern.c_str(), false));
    EXPECT_FALSE(workspace::FindNthEntry(name.data(), 1, pattern.c_str(), true));
}

// Storage cards come from DUNMERE_STORAGE_CARDS; the root enumeration lists them among the
// host's own root folders, which carry the directory flag alone and are no cards.
class FindNthStorageCardTest : public ::testing::Test {
  protected:
    // The value is a list of name=folder pairs separated by semicolons; an empty value means no
    // cards.
    void SetCards(const std::string& value) { m_env.Set("DUNMERE_STORAGE_CARDS", value); }

    std::optional<std::u16string> Card(int n) {
        platform::WidePath name{};
        const int result = workspace::FindNthStorageCard(name.data(), n);
        // The result is an int, so it is held to exactly 0 or 1; a plain truth test would let any
        // other nonzero value pass.
        EXPECT_TRUE(result == 0 || result == 1) << result;
        if (result == 0) {
            return std::nullopt;
        }
        return std::u16string(platform::BoundedView(name));
    }

    test_support::TempDir m_dir;
    test_support::ScopedEnv m_env;
};

TEST_F(FindNthStorageCardTest, OneCardAmongRootFolders) {
    fs::create_directory(m_dir / "card");
    SetCards("Storage Card=" + (m_dir / "card").string());
    EXPECT_EQ(Card(1), u"Storage Card");
    // The host's root folders are in the same enumeration, so finding no second card shows that
    // they are not counted.
    EXPECT_EQ(Card(2), std::nullopt);
}

TEST_F(FindNthStorageCardTest, CardsInRootEnumerationOrder) {
    fs::create_directory(m_dir / "one");
    fs::create_directory(m_dir / "two");
    // Storage Card is set first on purpose: "C" sorts before "S", so CF Card must still come out
    // as number 1.
    SetCards("Storage Card=" + (m_dir / "one").string() + ";CF Card=" + (m_dir / "two").string());
    EXPECT_EQ(Card(1), u"CF Card");
    EXPECT_EQ(Card(2), u"Storage Card");
    EXPECT_EQ(Card(3), std::nullopt);
    EXPECT_EQ(Card(0), std::nullopt);
}

TEST_F(FindNthStorageCardTest, NoCards) {
    // Setting an empty value, rather than setting nothing, keeps cards from the surrounding
    // environment out of the test.
    SetCards("");
    EXPECT_EQ(Card(1), std::nullopt);
}

}  // namespace
