// Operations that take their output folder with the call: any folder works whatever its name
// (its name never goes through the names' code page), the workspace's g_szOutputDir is left as
// it was, and a destination swapped for another user's link while extractions run never sends
// a file anywhere else.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "archive/output_path.h"
#include "platform/bounded_string.h"
#include "platform/host_folder.h"
#include "platform/settings.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::RecordedMessage;

// "中文.txt" in GBK.
const std::string kGbkName = "\xD6\xD0\xCE\xC4.txt";

// A folder named in Hangul, which GBK cannot write: the entries' GBK names are all that go
// through the code page.
TEST(OutputTarget, FolderWhoseNameTheCodePageCannotWrite) {
    platform::FollowNameCodePage(936);
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "docs/" + kGbkName, .data = "gbk"},
                                      {.name = "a.txt", .data = "a", .method = 8}}});
    const auto destination = sandbox.Root() / "한국어";
    std::filesystem::create_directory(destination);
    const platform::HostFolder folder = platform::HostFolder::Open(destination.string());
    ASSERT_TRUE(folder.IsOpen()) << folder.Failure();
    const std::string workspace(platform::BoundedView(archive::g_szOutputDir));

    EXPECT_EQ(sandbox.Archive().ExtractAll({.folder = &folder}), 1);
    const char* names[] = {"a.txt"};
    EXPECT_EQ(sandbox.Archive().ExtractEntries(names, {.folder = &folder}), 1);
    EXPECT_EQ(sandbox.Archive().ExtractEntry(kGbkName.c_str(), {.folder = &folder}), 1);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    EXPECT_EQ(FilesIn(destination),
              (std::map<std::string, std::string>{{"a.txt", "a"}, {"中文.txt", "gbk"}}));
    // The workspace flow's folder is untouched, and nothing went there.
    EXPECT_EQ(std::string(platform::BoundedView(archive::g_szOutputDir)), workspace);
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
}

// A folder that cannot be opened fails each file as a file that cannot be created does.
TEST(OutputTarget, FolderThatCannotBeOpenedFailsLikeAMissingFolder) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "a.txt", .data = "a"}}});
    const platform::HostFolder folder =
        platform::HostFolder::Open((sandbox.Root() / "missing").string());
    EXPECT_EQ(sandbox.Archive().ExtractAll({.folder = &folder}), 0);
    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt", {.folder = &folder}), 0);
    EXPECT_EQ(sandbox.Messages(), (std::vector<RecordedMessage>{
                                      archive_test::kOpeningOutput, archive_test::kUnzipError,
                                      archive_test::kOpeningOutput, archive_test::kRequestError}));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() / "missing"));
}

// Another user swaps the destination for a link to a folder of the victim's, again and again,
// while the victim extracts into it: every file lands in the destination or fails, and the
// folder the link leads to never changes. A link of another user takes root to plant.
TEST(OutputTarget, DestinationSwappedForAnotherUsersLinkNeverLeadsElsewhere) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a link of another user takes root to plant";
    }
    ArchiveSandbox sandbox;
    std::vector<test_support::ZipEntry> entries;
    for (int i = 0; i < 40; ++i) {
        entries.push_back(
            {.name = "f" + std::to_string(i) + ".txt", .data = "archive", .method = 8});
    }
    sandbox.WriteArchive({.entries = entries});
    const auto destination = sandbox.Root() / "shared" / "dest";
    const auto parked = sandbox.Root() / "shared" / "parked";
    const auto victim = sandbox.Root() / "victim";
    std::filesystem::create_directories(destination);
    std::filesystem::create_directories(victim);
    test_support::WriteBytes(victim / "f1.txt", "the victim's own");
    const auto link = sandbox.Root() / "shared" / "link";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);

    std::atomic<bool> done{false};
    std::thread attacker([&] {
        // Puts the link in the destination's place and back, as fast as it can.
        while (!done) {
            std::filesystem::rename(destination, parked);
            std::filesystem::rename(link, destination);
            std::filesystem::rename(destination, link);
            std::filesystem::rename(parked, destination);
        }
    });
    for (int run = 0; run < 100; ++run) {
        const platform::HostFolder folder = platform::HostFolder::Open(destination.string());
        sandbox.Archive().ExtractAll({.folder = &folder});
    }
    done = true;
    attacker.join();
    EXPECT_EQ(FilesIn(victim),
              (std::map<std::string, std::string>{{"f1.txt", "the victim's own"}}));
    // The runs that reached the folder wrote it whole.
    for (const auto& [name, content] : FilesIn(destination)) {
        EXPECT_EQ(content, "archive") << name;
    }
}

}  // namespace
