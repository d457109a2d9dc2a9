// Deletions and removals of a batch give what the single-path calls give, path by path: each row
// prepares two identical folders, acts on one with the single-path call and on the other through
// a batch, and checks the result and what is left in both.

#include "platform/batch_file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/file_ops.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform_test::IsolatedDevice;
using test_support::TempDir;

enum class Action { Delete, Remove };

// `prepare` runs once for each folder a row uses, so it must build the same content every time and
// depend on nothing but the folder it is given.
struct BatchCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    Action action;
    const char* target;  // below the folder, '\' separated
    bool succeeds;
};

using test_support::PrintTo;

// Every entry below `root`, relative and sorted, links and read-only ones included.
std::vector<std::string> Tree(const std::string& root) {
    // The iterator lists a link to a directory but does not descend into it. relative() resolves
    // links, so a link to an existing target appears under the target's path, and that path is
    // then listed twice while the link is there.
    std::vector<std::string> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        paths.push_back(std::filesystem::relative(it->path(), root).string());
    }
    // Directory order is unspecified and may differ between two folders with the same content, so
    // only sorted lists can be compared.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class BatchFileOpsTest : public testing::TestWithParam<BatchCase> {
  protected:
    // Widens byte by byte, which is right for ASCII names only. `relative` must already use '\':
    // "w\a.txt" gives the folder's device path followed by "\w\a.txt".
    std::u16string Device(const TempDir& dir, std::string_view relative) const {
        return dir.DevicePath() + u"\\" + std::u16string(relative.begin(), relative.end());
    }

    TempDir m_single;
    TempDir m_batched;
    TempDir m_found;
    TempDir m_documents;
    // Members are built in declaration order, so m_documents must stay above the device that takes
    // its path.
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_P(BatchFileOpsTest, GivesTheResultOfTheSinglePathCall) {
    const auto& row = GetParam();
    row.prepare(m_single);
    row.prepare(m_batched);

    const std::u16string single = Device(m_single, row.target);
    const bool singleResult = row.action == Action::Delete ? platform::DeleteFile(single)
                                                           : platform::RemoveDirectory(single);
    platform::BatchFileOps batch;
    const std::u16string batched = Device(m_batched, row.target);
    const bool batchResult =
        row.action == Action::Delete ? batch.DeleteFile(batched) : batch.RemoveDirectory(batched);

    // Both results are held against the row and not just against each other, so a mistake the two
    // calls share still shows.
    EXPECT_EQ(singleResult, row.succeeds);
    EXPECT_EQ(batchResult, row.succeeds);
    // Catches a call that reports a refusal but has removed something, or one that succeeds and
    // removes too much.
    EXPECT_EQ(Tree(m_batched.Path()), Tree(m_single.Path()));

    if (row.action == Action::Delete) {
        // The same deletion of the entry as the batch's own enumeration gives it.
        row.prepare(m_found);
        platform::BatchFileOps listing;
        const std::u16string found = Device(m_found, row.target);
        // Stays empty when the enumeration gives no entry, which differs from an entry whose
        // attributes are 0. In that case the plain DeleteFile of the same batch object must give
        // the row's result.
        std::optional<std::uint32_t> attributes;
        listing.ForEachFound(found, [&](const platform::FindData& entry) {
            attributes = entry.dwFileAttributes;
            return false;
        });
        const bool foundResult =
            attributes ? listing.DeleteFoundFile(found, *attributes) : listing.DeleteFile(found);
        EXPECT_EQ(foundResult, row.succeeds);
        EXPECT_EQ(Tree(m_found.Path()), Tree(m_single.Path()));
    }
}

// Mode 0444 clears every write bit. POSIX unlink looks at the permissions of the folder and not at
// those of the file, so the host would let the file go; the refusal has to come from the platform
// code.
void ReadOnly(const TempDir& d, const char* name) {
    EXPECT_EQ(chmod(d.WriteFile(name, "x").c_str(), 0444), 0);
}

// Several rows differ from what the host would do by itself. "w\sub\..\a.txt" succeeds although
// there is no "sub", so the ".." has to be taken out of the path before the host sees it; a POSIX
// lookup of w/sub/.. would fail. "w\a.txt\" is refused although a.txt exists, so the trailing
// separator must not be dropped silently.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchFileOpsTest,
    testing::Values(
        BatchCase{"DeleteWritableFile", [](const TempDir& d) { d.WriteFile("w/a.txt", "x"); },
                  Action::Delete, "w\\a.txt", true},
        BatchCase{"DeleteReadOnlyFileIsRefused", [](const TempDir& d) { ReadOnly(d, "w/ro.txt"); },
                  Action::Delete, "w\\ro.txt", false},
        BatchCase{"DeleteDirectoryIsRefused", [](const TempDir& d) { d.MakeDir("w/sub"); },
                  Action::Delete, "w\\sub", false},
        BatchCase{"DeleteLinkToDirectoryRemovesTheLinkOnly",
                  [](const TempDir& d) {
                      // This file would be missing from the tree if the deletion went through the
                      // link.
                      d.WriteFile("w/target/keep.txt", "x");
                      // A relative target is resolved from the link's own folder, so the same text
                      // works in every folder the row prepares.
                      EXPECT_EQ(symlink("target", (d / "w/link").c_str()), 0);
                  },
                  Action::Delete, "w\\link", true},
        BatchCase{"DeleteLinkToReadOnlyFileIsRefused",
                  [](const TempDir& d) {
                      // A link carries no write protection of its own; the refusal comes from the
                      // mode of the file it leads to.
                      ReadOnly(d, "w/ro.txt");
                      EXPECT_EQ(symlink("ro.txt", (d / "w/link").c_str()), 0);
                  },
                  Action::Delete, "w\\link", false},
        BatchCase{"DeleteDanglingLink",
                  [](const TempDir& d) {
                      // symlink() does not make parent folders, so "w" has to exist first.
                      d.MakeDir("w");
                      EXPECT_EQ(symlink("nowhere", (d / "w/link").c_str()), 0);
                  },
                  Action::Delete, "w\\link", true},
        BatchCase{"DeleteNameInOtherLetterCase",
                  [](const TempDir& d) { d.WriteFile("w/Readme.txt", "x"); }, Action::Delete,
                  "w\\README.TXT", true},
        BatchCase{"DeleteInFolderOfOtherLetterCase",
                  [](const TempDir& d) { d.WriteFile("Work/a.txt", "x"); }, Action::Delete,
                  "WORK\\a.txt", true},
        BatchCase{"DeleteMissingFile", [](const TempDir& d) { d.MakeDir("w"); }, Action::Delete,
                  "w\\absent", false},
        BatchCase{"DeleteInMissingFolder", [](const TempDir& d) { d.MakeDir("w"); }, Action::Delete,
                  "none\\a.txt", false},
        BatchCase{"DeleteWithTrailingSeparatorIsRefused",
                  [](const TempDir& d) { d.WriteFile("w/a.txt", "x"); }, Action::Delete,
                  "w\\a.txt\\", false},
        BatchCase{"DeleteThroughParentReference",
                  [](const TempDir& d) { d.WriteFile("w/a.txt", "x"); }, Action::Delete,
                  "w\\sub\\..\\a.txt", true},
        BatchCase{"RemoveEmptyDirectory", [](const TempDir& d) { d.MakeDir("w/empty"); },
                  Action::Remove, "w\\empty", true},
        BatchCase{"RemoveNonEmptyDirectoryIsRefused",
                  [](const TempDir& d) { d.WriteFile("w/full/c.txt", "x"); }, Action::Remove,
                  "w\\full", false},
        BatchCase{"RemoveFileIsRefused", [](const TempDir& d) { d.WriteFile("w/f.txt", "x"); },
                  Action::Remove, "w\\f.txt", false},
        BatchCase{"RemoveLinkToDirectoryIsRefused",
                  [](const TempDir& d) {
                      // The target is left empty so that the refusal can only be due to the link,
                      // not to remaining content.
                      d.MakeDir("w/target");
                      EXPECT_EQ(symlink("target", (d / "w/link").c_str()), 0);
                  },
                  Action::Remove, "w\\link", false},
        BatchCase{"RemoveDirectoryInOtherLetterCase", [](const TempDir& d) { d.MakeDir("w/Sub"); },
                  Action::Remove, "w\\SUB", true},
        BatchCase{"RemoveMissingDirectory", [](const TempDir& d) { d.MakeDir("w"); },
                  Action::Remove, "w\\absent", false}),
    test_support::RowName());

// For tests in which one batch object makes several calls, so that what it keeps from an earlier
// call can affect a later one.
class BatchFileOpsSequenceTest : public testing::Test {
  protected:
    std::u16string Device(std::string_view relative) const {
        return m_dir.DevicePath() + u"\\" + std::u16string(relative.begin(), relative.end());
    }

    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_F(BatchFileOpsSequenceTest, EmptiesNestedFoldersDepthFirst) {
    m_dir.WriteFile("w/a.txt", "x");
    m_dir.WriteFile("w/s/b.txt", "x");
    m_dir.WriteFile("w/s/t/c.txt", "x");
    platform::BatchFileOps batch;
    EXPECT_TRUE(batch.DeleteFile(Device("w\\a.txt")));
    EXPECT_TRUE(batch.DeleteFile(Device("w\\s\\b.txt")));
    // The refused removal must leave the batch usable: the same path is removed successfully
    // below, once "t" is gone.
    EXPECT_FALSE(batch.RemoveDirectory(Device("w\\s"))) << "t is still inside";
    EXPECT_TRUE(batch.DeleteFile(Device("w\\s\\t\\c.txt")));
    EXPECT_TRUE(batch.RemoveDirectory(Device("w\\s\\t")));
    EXPECT_TRUE(batch.RemoveDirectory(Device("w\\s")));
    EXPECT_EQ(Tree(m_dir.Path()), std::vector<std::string>{"w"});
}

TEST_F(BatchFileOpsSequenceTest, AFolderMadeAgainAfterItsRemovalIsFoundAgain) {
    m_dir.WriteFile("w/s/a.txt", "x");
    platform::BatchFileOps batch;
    EXPECT_TRUE(batch.DeleteFile(Device("w\\s\\a.txt")));
    EXPECT_TRUE(batch.RemoveDirectory(Device("w\\s")));
    // The folder is made again directly on the host, without telling the batch, which has already
    // worked in the old folder of that name. Anything it remembers of the old one must not be used
    // for the new one.
    m_dir.WriteFile("w/s/b.txt", "x");
    ReadOnly(m_dir, "w/s/ro.txt");
    EXPECT_TRUE(batch.DeleteFile(Device("w\\s\\b.txt")));
    EXPECT_FALSE(batch.DeleteFile(Device("w\\s\\ro.txt")));
    EXPECT_EQ(Tree(m_dir.Path()), (std::vector<std::string>{"w", "w/s", "w/s/ro.txt"}));
}

// A file the enumeration just listed is judged by the attributes it was listed with, not
// examined again: listed read-only it stays, listed as an ordinary file it goes.
TEST_F(BatchFileOpsSequenceTest, DeletesAListedFileByItsListedAttributes) {
    m_dir.WriteFile("w/kept.txt", "x");
    m_dir.WriteFile("w/gone.txt", "x");
    platform::BatchFileOps batch;
    // The file on disk is writable; only the attributes passed in say read-only, so the refusal
    // shows that the argument decides.
    EXPECT_FALSE(batch.DeleteFoundFile(Device("w\\kept.txt"),
                                       platform::kAttrArchive | platform::kAttrReadOnly));
    EXPECT_FALSE(batch.DeleteFoundFile(Device("w\\kept.txt"), platform::kAttrDirectory));
    EXPECT_TRUE(batch.DeleteFoundFile(Device("w\\gone.txt"), platform::kAttrArchive));
    // The attributes still permit the deletion, so this failure can only come from the file being
    // absent.
    EXPECT_FALSE(batch.DeleteFoundFile(Device("w\\gone.txt"), platform::kAttrArchive))
        << "a file gone since it was listed";
    EXPECT_EQ(Tree(m_dir.Path()), (std::vector<std::string>{"w", "w/kept.txt"}));
}

TEST_F(BatchFileOpsSequenceTest, KeepsTheOverlaysItWasMadeWith) {
    TempDir first;
    TempDir second;
    first.WriteFile("a.txt", "x");
    second.WriteFile("a.txt", "x");
    test_support::ScopedEnv documents("DUNMERE_MY_DOCUMENTS", first.Path());
    platform::BatchFileOps batch;
    // The variable changes after the batch was made, so a batch that read it on each call would
    // delete the file in the second folder.
    test_support::ScopedEnv moved("DUNMERE_MY_DOCUMENTS", second.Path());
    EXPECT_TRUE(batch.DeleteFile(u"\\My Documents\\a.txt"));
    EXPECT_FALSE(test_support::Exists(first / "a.txt"));
    EXPECT_TRUE(test_support::Exists(second / "a.txt"));
    // The first folder is empty by now while the second still holds a.txt, so looking in the wrong
    // one would give an entry.
    const auto found = batch.FindAll(u"\\My Documents\\*.*");
    EXPECT_TRUE(found.empty()) << "the enumeration sees the first folder too";
}

}  // namespace
