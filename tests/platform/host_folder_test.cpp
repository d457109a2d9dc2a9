// Output folders reached once, descriptor by descriptor: the folder a walk reaches, the links it
// follows (the user's and root's) and those it refuses (another user's), and what a swap of the
// folder for a link after the walk changes (nothing). Each row plants a layout and opens a path.

#include "platform/host_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/byte_file_output.h"
#include "platform/text_utf.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ReadBytes;
using test_support::TempDir;

struct FolderRow {
    const char* name;
    // Plants the layout below `root` and returns the path to open, relative to it.
    std::function<std::string(const TempDir& root)> plant;
    bool opens;
    const char* reaches = "";  // the folder it reaches, relative to the root, when it opens
    bool needsRoot = false;    // another user's link takes root to plant
};

using test_support::PrintTo;

class HostFolderTest : public testing::TestWithParam<FolderRow> {};

TEST_P(HostFolderTest, ReachesTheFolderOrSaysWhy) {
    const FolderRow& row = GetParam();
    if (row.needsRoot && geteuid() != 0) {
        GTEST_SKIP() << "a link of another user takes root to plant";
    }
    TempDir root;
    const std::string asked = (root.Path() / row.plant(root)).string();
    const platform::HostFolder folder = platform::HostFolder::Open(asked);
    ASSERT_EQ(folder.IsOpen(), row.opens) << folder.Failure();
    if (row.opens) {
        EXPECT_EQ(folder.HostPath(), (root.Path() / row.reaches).lexically_normal().string());
        EXPECT_TRUE(folder.Failure().empty());
    } else {
        EXPECT_NE(folder.Failure().find(asked), std::string::npos) << folder.Failure();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostFolderTest,
    testing::Values(FolderRow{"PlainFolder",
                              [](const TempDir& r) {
                                  r.MakeDir("a/b");
                                  return "a/b";
                              },
                              true, "a/b"},
                    FolderRow{"OwnLinkOnTheWayIsFollowed",
                              [](const TempDir& r) {
                                  r.MakeDir("real/b");
                                  symlink("real", (r / "link").c_str());
                                  return "link/b";
                              },
                              true, "real/b"},
                    FolderRow{"OwnLinkAsTheFolderIsFollowed",
                              [](const TempDir& r) {
                                  r.MakeDir("real");
                                  symlink((r / "real").c_str(), (r / "link").c_str());
                                  return "link";
                              },
                              true, "real"},
                    FolderRow{"DotDotAfterALinkClimbsFromWhereTheLinkLed",
                              [](const TempDir& r) {
                                  r.MakeDir("deep/inner");
                                  r.MakeDir("deep/side");
                                  symlink("deep/inner", (r / "link").c_str());
                                  return "link/../side";
                              },
                              true, "deep/side"},
                    FolderRow{"LinkOfAnotherUserIsRefused",
                              [](const TempDir& r) {
                                  r.MakeDir("hers");
                                  symlink((r / "hers").c_str(), (r / "link").c_str());
                                  lchown((r / "link").c_str(), 65534, 65534);
                                  return "link";
                              },
                              false, "", true},
                    FolderRow{"LinkLoopIsRefused",
                              [](const TempDir& r) {
                                  symlink("b", (r / "a").c_str());
                                  symlink("a", (r / "b").c_str());
                                  return "a";
                              },
                              false},
                    FolderRow{"MissingFolder", [](const TempDir&) { return "nowhere"; }, false},
                    FolderRow{"FileInsteadOfFolder",
                              [](const TempDir& r) {
                                  r.WriteFile("file", "x");
                                  return "file";
                              },
                              false}),
    test_support::RowName());

TEST(HostFolder, RelativePathIsRefused) {
    EXPECT_FALSE(platform::HostFolder::Open("relative/path").IsOpen());
}

// Once open, the folder is the folder: swapping its path for a link to another folder changes
// nothing of where a file goes.
TEST(HostFolder, FolderSwappedForALinkAfterTheWalkKeepsItsFiles) {
    TempDir root;
    root.MakeDir("out");
    root.MakeDir("elsewhere");
    const platform::HostFolder folder = platform::HostFolder::Open((root / "out").string());
    ASSERT_TRUE(folder.IsOpen());
    std::filesystem::rename(root / "out", root / "moved");
    ASSERT_EQ(symlink((root / "elsewhere").c_str(), (root / "out").c_str()), 0);

    platform::ByteFileOutput output(folder);
    auto file = output.Create("a.txt");
    ASSERT_TRUE(file.has_value()) << output.LastFailure();
    ASSERT_EQ(file->Write("data", 4), 4u);
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(ReadBytes(root / "moved" / "a.txt"), "data");
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere" / "a.txt"));
}

// Only a leaf name goes into the folder: a path that would lead out of it is no file name.
TEST(HostFolder, OutputTakesLeafNamesOnly) {
    TempDir root;
    root.MakeDir("out");
    const platform::HostFolder folder = platform::HostFolder::Open((root / "out").string());
    platform::ByteFileOutput output(folder);
    for (const char* name : {"..", ".", "a\\b.txt", "a/b.txt", "\\x.txt"}) {
        EXPECT_FALSE(output.Create(name).has_value()) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(root / "out"));
}

// A folder that cannot be reached fails every file with its cause.
TEST(HostFolder, FolderThatIsNotOpenFailsEveryFileWithItsCause) {
    TempDir root;
    const platform::HostFolder folder = platform::HostFolder::Open((root / "missing").string());
    platform::ByteFileOutput output(folder);
    EXPECT_FALSE(output.Create("a.txt").has_value());
    EXPECT_EQ(output.LastFailure(), folder.Failure());
    EXPECT_NE(folder.Failure().find("missing"), std::string::npos);
}

}  // namespace
