/*
 * Tries the temporary directory on the real file system: its removal, its fresh and link-free
 * path, and the choice of its parent. The cases lean on scope, since objects die in reverse order
 * of declaration and what they leave behind is examined afterwards.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using test_support::PrintTo;
using test_support::ScopedEnv;
using test_support::TempDir;

TEST(TempDirTest, GoesWithReadOnlyContentsAndLeavesWhatALinkInsidePointsTo) {
    // Declared outside the inner block, so the link's target outlives the directory that holds the
    // link.
    const TempDir outside;
    const fs::path target = outside.WriteFile("kept.txt", "kept");
    fs::permissions(target, fs::perms::owner_read);
    fs::path removed;
    {
        const TempDir dir;
        removed = dir.Path();
        const fs::path file = dir.WriteFile("ro/deep/file.txt", "x");
        fs::create_symlink(target, dir / "link");
        fs::permissions(file, fs::perms::owner_read);
        // Entries cannot be unlinked from a folder without write permission, so the destructor has
        // to add it back at each level.
        fs::permissions(dir / "ro/deep", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(test_support::Exists(removed));
    // Had the cleanup followed the link, owner write and execute would have been added here.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read);
    EXPECT_EQ(test_support::ReadBytes(target), "kept");
}

TEST(TempDirTest, EachIsFreshEmptyAndSpelledWithoutLinks) {
    const TempDir first;
    const TempDir second;
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(fs::is_empty(first.Path()));
    EXPECT_EQ(fs::canonical(first.Path()), first.Path());
}

// Where the folders go, by TMPDIR.
struct RootRow {
    const char* name;
    std::optional<std::string> tmpdir;  // below the test's own folder; empty: unset
    bool keptAsGiven;                   // or /tmp
};

class TempRootTest : public testing::TestWithParam<RootRow> {};

TEST_P(TempRootTest, FollowsTmpdirWhenItIsAscii) {
    const RootRow& row = GetParam();
    const TempDir base;
    std::optional<std::string> tmpdir;
    if (row.tmpdir) {
        tmpdir = (base / *row.tmpdir).string();
        // The folder is made for the non-ASCII row too, so the fall back to /tmp there comes from
        // its name and not from a missing folder.
        fs::create_directories(*tmpdir);
    }
    // Sits between `base` and `dir`: `base` is made under the runner's own TMPDIR, and `dir` is
    // gone before the old value returns.
    const ScopedEnv env("TMPDIR", tmpdir);
    // A row with `keptAsGiven` must also give a `tmpdir`, since it is dereferenced here.
    const fs::path expected = row.keptAsGiven ? fs::path(*tmpdir) : fs::path("/tmp");
    EXPECT_EQ(test_support::TempRoot(), expected);
    const TempDir dir;
    // TempDir resolves links in its path, so the expected parent is resolved as well.
    EXPECT_EQ(dir.Path().parent_path(), fs::canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(Roots, TempRootTest,
                         testing::Values(RootRow{"Unset", std::nullopt, false},
                                         RootRow{"AsciiFolder", "tmp", true},
                                         RootRow{"NonAsciiFolder", "\xE4\xB8\xAD", false}),
                         test_support::RowName());

}  // namespace
