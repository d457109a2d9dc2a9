// Pending files: written first, published later at the place Create would write, with Create's
// rules for what already stands there. Each row of the table plants something under the name
// (or nothing), publishes, and checks the folder's names, the file's content, its mode and links,
// and that nothing outside the folder changed. A pending file never shows in its folder before
// it is published, and leaves nothing when it is dropped.

#include "platform/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/byte_file_output.h"
#include "platform/device_path.h"
#include "platform/text_utf.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ByteFileOutput;
using platform_test::IsolatedDevice;
using test_support::HostNames;
using test_support::ReadBytes;
using test_support::TempDir;
using Result = ByteFileOutput::PublishResult;

// Fixture for tests that write into m_dir, while m_private stands for a place outside it that
// publishing must leave alone unless a hard link joins the two.
class PendingFileTest : public testing::Test {
  protected:
    // Joins the folder's device path, turned into UTF-8, and the name with a backslash. A name may
    // itself hold one, so "missing\\a.txt" reaches into a subfolder.
    std::string PathBytes(std::string_view name) const {
        return platform::Utf16ToUtf8(m_dir.DevicePath()) + "\\" + std::string(name);
    }

    // A pending file for `name` that holds `content`, its contents closed.
    platform::PendingFile Pending(ByteFileOutput& output, std::string_view name,
                                  std::string_view content) const {
        auto pending = output.CreatePending(PathBytes(name).c_str(), 64);
        EXPECT_TRUE(pending.has_value());
        EXPECT_EQ(pending->Contents().Write(content.data(), content.size()), content.size());
        // Closed here so that Publish meets finished contents.
        // ContentsStillOpenAreWrittenOutWhenPublished skips this helper to cover the other state.
        EXPECT_TRUE(pending->Contents().Close());
        // The dereferenced optional is an lvalue, so the move is needed to hand the file itself to
        // the caller.
        return std::move(*pending);
    }

    // Uses lstat, so a link reports itself and not its target. A missing name gives 0, which fails
    // S_ISREG just as a wrong file type does.
    mode_t Mode(std::string_view name) const {
        struct stat st {};
        return lstat((m_dir / name).c_str(), &st) == 0 ? st.st_mode : 0;
    }

    TempDir m_dir;
    TempDir m_private;
    TempDir m_documents;
    // Built from the path of m_documents, so it must stay declared after it. Members are destroyed
    // in reverse order, which ends the device before that folder.
    IsolatedDevice m_device{m_documents.Path()};
};

// One row: what stands in the folder beforehand, the expected result of publishing "a.txt", and
// the state of the folder afterwards.
struct PublishCase {
    const char* name;
    // Runs before the pending file is created, so the file meets the planted entry both at
    // creation and at publishing.
    std::function<void(const TempDir& dir, const TempDir& privateDir)> plant;
    Result result;
    std::vector<std::string> names;  // the folder afterwards
    // Differs from "a.txt" where an entry in another case was planted, because the spelling
    // already in the folder stays.
    const char* kept;                // the name that holds the content; null when refused
    // Compared only when kept is set. ExistingFileKeepsItsMode is the row that overrides the
    // default.
    mode_t mode = 0644;              // its permission bits
};

using test_support::PrintTo;

// PendingFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PendingFilePublishTest : public PendingFileTest,
                               public testing::WithParamInterface<PublishCase> {};

TEST_P(PendingFilePublishTest, LandsWhereCreateWouldWrite) {
    const PublishCase& row = GetParam();
    m_private.WriteFile("secret.txt", "private");
    row.plant(m_dir, m_private);
    // Taken after planting, so the comparison below shows only what creating and filling the
    // pending file did to the folder.
    const std::vector<std::string> before = HostNames(m_dir.Path());
    ByteFileOutput output;
    platform::PendingFile pending = Pending(output, "a.txt", "archive content");
    EXPECT_EQ(HostNames(m_dir.Path()), before) << "not seen before it is published";

    EXPECT_EQ(output.Publish(std::move(pending), PathBytes("a.txt").c_str()), row.result);
    EXPECT_EQ(HostNames(m_dir.Path()), row.names);
    // A dangling link that was followed would create "made.txt" here, and the list would then hold
    // two names.
    EXPECT_EQ(HostNames(m_private.Path()), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(ReadBytes(m_private / "secret.txt"), "private");
    if (row.kept != nullptr) {
        // Mode does not follow links, so this also proves that a planted link was replaced by a
        // real file.
        EXPECT_TRUE(S_ISREG(Mode(row.kept)));
        // The mask drops the file type bits and keeps the permission bits along with set-user-ID,
        // set-group-ID and sticky.
        EXPECT_EQ(Mode(row.kept) & 07777, row.mode);
        EXPECT_EQ(ReadBytes(m_dir / row.kept), "archive content");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PendingFilePublishTest,
    testing::Values(
        PublishCase{"NewName",
                    [](const TempDir&, const TempDir&) {},
                    Result::Published,
                    {"a.txt"},
                    "a.txt"},
        PublishCase{"ExistingFileIsReplaced",
                    [](const TempDir& dir, const TempDir&) {
                        // Longer than the 15 bytes of "archive content", so any old tail left
                        // behind would show when the file is read back.
                        dir.WriteFile("a.txt", std::string(1000, 'x'));
                    },
                    Result::Published,
                    {"a.txt"},
                    "a.txt"},
        PublishCase{"ExistingFileInAnotherCaseKeepsItsName",
                    [](const TempDir& dir, const TempDir&) { dir.WriteFile("A.Txt", "old"); },
                    Result::Published,
                    {"A.Txt"},
                    "A.Txt"},
        PublishCase{"ExistingFileKeepsItsMode",
                    [](const TempDir& dir, const TempDir&) {
                        // A mode unlike the 0644 default of the other rows, so it can only match
                        // if it was taken over from the old file.
                        chmod(dir.WriteFile("a.txt", "old").c_str(), 0751);
                    },
                    Result::Published,
                    {"a.txt"},
                    "a.txt",
                    0751},
        PublishCase{"LinkToAPrivateFileIsReplaced",
                    [](const TempDir& dir, const TempDir& privateDir) {
                        // The target exists. Writing through the link would change "secret.txt",
                        // which the test reads back afterwards.
                        symlink((privateDir / "secret.txt").c_str(), (dir / "a.txt").c_str());
                    },
                    Result::Published,
                    {"a.txt"},
                    "a.txt"},
        PublishCase{"DanglingLinkUnderAnotherCaseIsReplaced",
                    [](const TempDir& dir, const TempDir& privateDir) {
                        // The entry must be found by its own name in another case even though its
                        // target does not exist. A lookup that followed the link would take the
                        // name for free.
                        symlink((privateDir / "made.txt").c_str(), (dir / "A.TXT").c_str());
                    },
                    Result::Published,
                    {"A.TXT"},
                    "A.TXT"},
        PublishCase{"FolderOfThatName",
                    [](const TempDir& dir, const TempDir&) { dir.MakeDir("a.txt"); },
                    Result::NotCreated,
                    {"a.txt"},
                    nullptr},
        PublishCase{
            "FifoOfThatName",
            [](const TempDir& dir, const TempDir&) { mkfifo((dir / "a.txt").c_str(), 0600); },
            Result::NotCreated,
            {"a.txt"},
            nullptr}),
    test_support::RowName());

// A file with a second link is replaced, never written into: the other name, which may lie in
// any folder, keeps what it held.
TEST_F(PendingFileTest, FileWithAnotherLinkIsReplacedAndTheOtherNameKeepsItsContent) {
    m_dir.WriteFile("a.txt", "old content");
    ASSERT_EQ(link((m_dir / "a.txt").c_str(), (m_private / "other.txt").c_str()), 0);
    ByteFileOutput output;
    ASSERT_EQ(output.Publish(Pending(output, "a.txt", "new"), PathBytes("a.txt").c_str()),
              Result::Published);
    EXPECT_EQ(ReadBytes(m_dir / "a.txt"), "new");
    EXPECT_EQ(ReadBytes(m_private / "other.txt"), "old content");
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"a.txt"});
}

// A file another user planted under the name, open to everyone and linked from a folder of
// hers: it is replaced by a file of ours with a new file's permission bits, and her file keeps
// what it held. Changing a file's owner takes root.
TEST_F(PendingFileTest, AnotherUsersFileIsReplacedByOneOfOurs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting a file of another user needs root";
    }
    const auto planted = m_dir.WriteFile("a.txt", "hers");
    ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(link(planted.c_str(), (m_private / "hers.txt").c_str()), 0);
    ByteFileOutput output;
    ASSERT_EQ(output.Publish(Pending(output, "a.txt", "ours"), PathBytes("a.txt").c_str()),
              Result::Published);
    struct stat st {};
    ASSERT_EQ(lstat((m_dir / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadBytes(m_dir / "a.txt"), "ours");
    EXPECT_EQ(ReadBytes(m_private / "hers.txt"), "hers");
}

// A read-only file of ours refuses the name as opening it for writing would.
TEST_F(PendingFileTest, ReadOnlyFileOfOursIsRefusedAsItsOpenWould) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    chmod(m_dir.WriteFile("a.txt", "kept").c_str(), 0444);
    ByteFileOutput output;
    EXPECT_EQ(output.Publish(Pending(output, "a.txt", "new"), PathBytes("a.txt").c_str()),
              Result::NotCreated);
    EXPECT_EQ(ReadBytes(m_dir / "a.txt"), "kept");
}

// Both files are pending before either is published, so the second meets the first one's name only
// at its own publishing and has to look the folder up then.
TEST_F(PendingFileTest, TwoNamesThatFoldAlikeKeepTheFirstSpellingAndTheLaterContent) {
    ByteFileOutput output;
    platform::PendingFile first = Pending(output, "Readme.txt", "first");
    platform::PendingFile second = Pending(output, "README.TXT", "second");
    ASSERT_EQ(output.Publish(std::move(first), PathBytes("Readme.txt").c_str()), Result::Published);
    ASSERT_EQ(output.Publish(std::move(second), PathBytes("README.TXT").c_str()),
              Result::Published);
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "second");
}

// Covers both states in which a file can be dropped: one with closed contents and one still open
// after a partial write. The inner block ends their lives while the output object lives on.
TEST_F(PendingFileTest, DroppedFileLeavesNothing) {
    ByteFileOutput output;
    {
        platform::PendingFile dropped = Pending(output, "a.txt", "never seen");
        auto open = output.CreatePending(PathBytes("b.txt").c_str());
        ASSERT_TRUE(open.has_value());
        EXPECT_EQ(open->Contents().Write("half", 4), 4u);
    }
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{});
}

// Writes 4 bytes and never calls Close, so the content reaches the file only if Publish finishes
// the open contents itself.
TEST_F(PendingFileTest, ContentsStillOpenAreWrittenOutWhenPublished) {
    ByteFileOutput output;
    auto pending = output.CreatePending(PathBytes("a.txt").c_str(), 4096);
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->Contents().Write("held", 4), 4u);
    ASSERT_EQ(output.Publish(std::move(*pending), PathBytes("a.txt").c_str()), Result::Published);
    EXPECT_EQ(ReadBytes(m_dir / "a.txt"), "held");
}

TEST_F(PendingFileTest, NoPendingFileWhereCreateFindsNoFolder) {
    ByteFileOutput output;
    EXPECT_FALSE(output.CreatePending(PathBytes("missing\\a.txt").c_str()).has_value());
    EXPECT_FALSE(output.CreatePending("").has_value());
    // The pending file is made in a folder that exists and only the publishing path is wrong, so
    // the refusal comes from Publish and not from CreatePending.
    EXPECT_EQ(output.Publish(Pending(output, "a.txt", "x"), PathBytes("missing\\a.txt").c_str()),
              Result::NotCreated);
    // The refused file was a temporary of the statement above and is gone by now, so a leftover in
    // the folder would show.
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{});
}

}  // namespace
