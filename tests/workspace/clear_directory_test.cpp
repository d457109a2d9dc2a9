// Clearing real folders through the platform: what is deleted, where it stops, the message for
// an empty path and the wait cursor.

#include "workspace/clear_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Begin and End are counted apart and depth holds their difference, so a test can tell a hook that
// was never called from one that was called in pairs: one Begin and one End leave 1, 1 and 0.
class CountingWaitCursor final : public workspace::WaitCursorHook {
  public:
    void Begin() override {
        ++begun;
        ++depth;
    }
    void End() override {
        ++ended;
        --depth;
    }
    int begun = 0;
    int ended = 0;
    int depth = 0;
};

// The fixture makes the outer folder only. Each test creates Temp itself, because the test of a
// missing workspace needs it absent.
class ClearDirectoryTest : public ::testing::Test {
  protected:
    fs::path Workspace() const { return m_dir / "Temp"; }

    // The parent folder must exist already: the stream creates no folders, and a failed open goes
    // unnoticed here, so the file would just be missing from a later comparison.
    void MakeFile(const fs::path& path) const { std::ofstream(path) << "x"; }

    // Names come back relative to Temp at any depth, as in "s/c", and in a set, so the order of
    // the walk does not matter. Temp must exist, or the iterator throws.
    std::set<std::string> Left() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Workspace())) {
            names.insert(fs::relative(entry.path(), Workspace()).string());
        }
        return names;
    }

    void Clear(workspace::WaitCursorHook* cursor = nullptr) const {
        // The string from DevicePath lives until the end of the full expression, so the pointer
        // stays valid for the whole call.
        workspace::ClearDirectory(m_dir.DevicePath("Temp").c_str(), cursor);
    }

    test_support::TempDir m_dir;
};

TEST_F(ClearDirectoryTest, DeletesFilesAndFoldersAndKeepsTheWorkspace) {
    fs::create_directory(Workspace());
    MakeFile(Workspace() / "a");
    MakeFile(Workspace() / "b");
    fs::create_directory(Workspace() / "s");
    MakeFile(Workspace() / "s" / "c");

    CountingWaitCursor cursor;
    test_support::MessageRecorder messages;
    Clear(&cursor);

    EXPECT_TRUE(fs::is_directory(Workspace()));
    EXPECT_TRUE(Left().empty());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
}

// The names come in sorted order, so "a" is tried before "b" and "s", and its failure must leave
// all that follows in place.
TEST_F(ClearDirectoryTest, ReadOnlyFirstFileStopsEverything) {
    fs::create_directory(Workspace());
    MakeFile(Workspace() / "a");
    MakeFile(Workspace() / "b");
    fs::create_directory(Workspace() / "s");
    MakeFile(Workspace() / "s" / "c");
    // The read-only attribute comes from the owner's write bit, and the platform refuses to
    // delete such a file whoever runs the test.
    fs::permissions(Workspace() / "a", fs::perms::owner_write, fs::perm_options::remove);

    Clear();

    // Going on past the failure would lose "b" or "s/c". The parentheses around the set keep the
    // macro from splitting its commas into further arguments.
    EXPECT_EQ(Left(), (std::set<std::string>{"a", "b", "s", "s/c"}));
}

TEST_F(ClearDirectoryTest, ReadOnlyFolderIsTakenForAFileAndStops) {
    fs::create_directory(Workspace());
    fs::create_directory(Workspace() / "a");
    MakeFile(Workspace() / "a" / "inner");
    MakeFile(Workspace() / "b");
    // Read-only through the owner's write bit: the folder carries 0x11, so it is taken for a
    // file; deleting a folder as a file fails, whoever runs the test.
    fs::permissions(Workspace() / "a", fs::perms::owner_write, fs::perm_options::remove);

    Clear();

    // "a/inner" still being there shows that the folder was not entered, and "b" that nothing
    // after it was tried. Only the write bit was taken away, so Left() can still list the folder.
    EXPECT_EQ(Left(), (std::set<std::string>{"a", "a/inner", "b"}));
}

// "locked" sorts before "zz" and "s" before "x", so each of the two files would be next in line if
// its own level went on after the failure.
TEST_F(ClearDirectoryTest, FailureDeepDownStopsEveryLevelAbove) {
    fs::create_directory(Workspace());
    fs::create_directory(Workspace() / "s");
    fs::create_directory(Workspace() / "s" / "t");
    fs::create_directory(Workspace() / "s" / "t" / "locked");  // read-only folder: a file
    MakeFile(Workspace() / "s" / "t" / "zz");
    MakeFile(Workspace() / "x");
    fs::permissions(Workspace() / "s" / "t" / "locked", fs::perms::owner_write,
                    fs::perm_options::remove);

    Clear();

    EXPECT_EQ(Left(), (std::set<std::string>{"s", "s/t", "s/t/locked", "s/t/zz", "x"}));
}

TEST_F(ClearDirectoryTest, LinkToAFolderIsRemovedNotFollowed) {
    // The target lies beside Temp, where Left() does not look, so its file needs a check of its
    // own.
    const fs::path outside = m_dir / "outside";
    fs::create_directory(outside);
    MakeFile(outside / "keep");
    fs::create_directory(Workspace());
    fs::create_directory_symlink(outside, Workspace() / "link");

    Clear();

    EXPECT_TRUE(Left().empty());
    EXPECT_TRUE(fs::exists(outside / "keep"));
}

TEST_F(ClearDirectoryTest, MissingWorkspaceIsLeftAloneSilently) {
    test_support::MessageRecorder messages;
    CountingWaitCursor cursor;
    Clear(&cursor);
    EXPECT_FALSE(fs::exists(Workspace()));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(cursor.begun, 1);
    // With begun at 1, a depth of 0 means that End ran as well, although there was nothing to
    // clear.
    EXPECT_EQ(cursor.depth, 0);
}

TEST(ClearDirectory, EmptyPathShowsItsMessageOnce) {
    test_support::MessageRecorder messages;
    CountingWaitCursor cursor;
    workspace::ClearDirectory(u"", &cursor);
    // This must be an ASSERT: the next check reads element 0, which does not exist if no message
    // was recorded.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], (test_support::RecordedMessage{u"TempPath == null", u"Unzip",
                                                                     platform::MessageIcon::None}));
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
}

}  // namespace
