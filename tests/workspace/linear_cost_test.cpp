// Clearing and listing a workspace of many files enumerate it once, not once per file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "archive/unzip_archive.h"
#include "recording_list.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "workspace/clear_directory.h"
#include "workspace/listing.h"
#include "workspace/listing_totals.h"

namespace {

namespace fs = std::filesystem;

// The platform's own services, counted.
class CountingServices final : public workspace::DirectoryServices {
  public:
    // One call returns the whole folder, so the counter gives the number of full passes, not of
    // entries.
    std::vector<platform::FindData> FindAll(std::u16string_view pattern) override {
        ++enumerations;
        return m_platform.FindAll(pattern);
    }
    bool DeleteFile(std::u16string_view path) override {
        ++deletions;
        return m_platform.DeleteFile(path);
    }
    // Not counted, since the workspace in this test holds only files.
    bool RemoveDirectory(std::u16string_view path) override {
        return m_platform.RemoveDirectory(path);
    }

    int enumerations = 0;
    int deletions = 0;

  private:
    workspace::PlatformDirectoryServices m_platform;
};

// Large enough for the cost to matter: restarting after every deletion would read 20000 + 19999 +
// ... + 1 records, about 200 million.
constexpr int kFiles = 20000;

TEST(LinearCost, ListingAndClearingEnumerateTheWorkspaceOnce) {
    test_support::TempDir dir;
    fs::create_directory(dir / "Temp");
    test_support::ZipArchive zip;
    for (int i = 0; i < kFiles; ++i) {
        test_support::ZipEntry entry;
        // The base names 0.txt to 19999.txt all differ, so each entry gets a file and a row of its
        // own.
        entry.name = "f/" + std::to_string(i) + ".txt";
        entry.data = std::string(static_cast<std::size_t>(i % 7), 'x');
        zip.entries.push_back(std::move(entry));
    }
    test_support::WriteZip(dir.Path(), "many.zip", zip);
    const std::u16string archivePath = dir.DevicePath("many.zip");
    const std::u16string workspacePath = dir.DevicePath("Temp");

    archive::CUnzipArchive archive;
    archive.SetPath(archivePath.c_str());
    const std::string workspaceBytes = dir.DeviceBytes() + "\\Temp";
    archive.SetOutputDir(workspaceBytes.c_str());
    // Everything below counts on these files being there, so the test stops if they were not made.
    ASSERT_EQ(archive.CreatePlaceholders(), 1);

    // The listing adds to this total and never resets it, so a value left by an earlier listing
    // would spoil the sum checked below.
    g_nTotalUnpacked = 0;
    test_support::MessageRecorder messages;
    workspace_test::RecordingList list;
    CountingServices listing;
    workspace::RefreshList(workspacePath.c_str(), archivePath.c_str(), list, listing);
    EXPECT_EQ(listing.enumerations, 1);
    EXPECT_EQ(g_nFileCount, kFiles);
    // 0 + 1 + ... + 6 bytes, repeated: every row found its own entry.
    std::uint32_t expected = 0;
    // 20000 is 2857 full rounds of 0 to 6, worth 21 each, and one last 0, which makes 59997.
    for (int i = 0; i < kFiles; ++i) {
        expected += static_cast<std::uint32_t>(i % 7);
    }
    EXPECT_EQ(g_nTotalUnpacked, expected);
    EXPECT_TRUE(messages.Messages().empty());

    // A fresh counter keeps the listing's enumeration out of the clearing's count.
    CountingServices clearing;
    workspace::ClearDirectory(workspacePath.c_str(), nullptr, clearing);
    EXPECT_EQ(clearing.enumerations, 1);
    EXPECT_EQ(clearing.deletions, kFiles);
    EXPECT_TRUE(fs::is_empty(dir / "Temp"));
}

}  // namespace
