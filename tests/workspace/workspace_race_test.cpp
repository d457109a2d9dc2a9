// Another user who can write the folder above the private workspace swaps its folders for links
// to folders of the victim's, again and again, while the victim opens archives and views their
// files: the workspace is reached by one walk of descriptors per open and every step of the open
// works in that descriptor, so the victim's folders never change. The swaps are real races, run
// for a fixed number of rounds; nothing in the check depends on how they interleave.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "archive/unzip_archive.h"
#include "platform/device_path.h"
#include "platform/program_path.h"
#include "tests/support/host_files.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "workspace/clear_directory.h"
#include "workspace/directory_services.h"
#include "workspace/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        if (fs::is_regular_file(fs::symlink_status(item.path()))) {
            files[fs::relative(item.path(), dir).string()] = test_support::ReadBytes(item.path());
        }
    }
    return files;
}

struct SwapRow {
    const char* name;
    const char* swapped;  // below the cache folder: the folder exchanged for a link
};

class WorkspaceRaceTest : public testing::TestWithParam<SwapRow> {};

TEST_P(WorkspaceRaceTest, SwappedFoldersNeverLeadTheOpenElsewhere) {
    test_support::TempDir dir;
    const test_support::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").string());
    test_support::MessageRecorder messages;
    const fs::path victim = dir / "victim";
    // The victim's files, laid out as a workspace would be, so that a link to either level leads
    // the program to files it would clear, truncate or write.
    fs::create_directories(victim / "Temp");
    for (int i = 0; i < 50; ++i) {
        std::ofstream(victim / "Temp" / ("file" + std::to_string(i))) << "hers " << i;
    }
    std::ofstream(victim / "Temp" / "a.txt") << "her a.txt";
    fs::permissions(victim, fs::perms::owner_all);
    fs::permissions(victim / "Temp", fs::perms::owner_all);
    const auto before = Contents(victim);
    const fs::path zip =
        test_support::WriteZip(dir.Path(), "archive.zip",
                               test_support::ZipArchive{{{.name = "a.txt", .data = "archive a"},
                                                         {.name = "b.txt", .data = "archive b"}}});
    fs::create_directories(dir / "program");
    platform::SetProgramPath(platform::DevicePathFromHost((dir / "program" / "viewer").string()));

    // The first open makes the private folders; the swapping starts after it.
    const auto open = [&] {
        platform::WidePath tempDir{};
        archive::CUnzipArchive archive;
        workspace::InitTempDir(tempDir, archive);
        workspace::PlatformDirectoryServices services;
        workspace::ClearDirectory(tempDir.data(), nullptr, services);
        archive.SetPath(platform::DevicePathFromHost(zip.string()).c_str());
        archive.CreatePlaceholders();
        archive.ExtractEntry("a.txt");
    };
    open();
    const fs::path swapped = dir / "cache" / GetParam().swapped;
    const fs::path target =
        std::string_view(GetParam().swapped) == "dunmere-unzip" ? victim : victim / "Temp";
    const fs::path link = swapped.parent_path() / ".link";
    fs::create_directory_symlink(target, link);
    std::atomic<bool> done{false};
    std::thread attacker([&] {
        while (!done) {
            // One step each way: the name holds the folder, then the link, then the folder.
            renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
        }
    });
    for (int round = 0; round < 300; ++round) {
        open();
    }
    done = true;
    attacker.join();
    platform::SetProgramPath(u"");
    EXPECT_EQ(Contents(victim), before);
}

INSTANTIATE_TEST_SUITE_P(Swaps, WorkspaceRaceTest,
                         testing::Values(SwapRow{"PrivateCacheFolder", "dunmere-unzip"},
                                         SwapRow{"Workspace", "dunmere-unzip/Temp"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
