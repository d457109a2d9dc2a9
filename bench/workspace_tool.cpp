// Runs the workspace half of opening an archive, so the benchmark can time it on large
// archives: the listing alone, or the whole flow of emptying the workspace, making the
// placeholders and listing them.
//
// Usage: workspace_tool list|open|decide ARCHIVE PROGRAM_DIR
//   The workspace's host folder is PROGRAM_DIR/cache/dunmere-unzip/Temp (PROGRAM_DIR/cache is the
//   private cache folder; created when missing). `list` lists what the workspace holds against
//   ARCHIVE; `open` decides the code page of ARCHIVE's names, clears the workspace, creates the
//   placeholders, then lists; `decide` only decides the code page, the walk that an open adds.
//   Prints "rows N packed P unpacked U" ("codepage N" for `decide`); exits 1 when the
//   placeholders cannot be made.

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "archive/unzip_archive.h"
#include "platform/device_path.h"
#include "platform/program_path.h"
#include "workspace/clear_directory.h"
#include "workspace/listing.h"
#include "workspace/listing_totals.h"
#include "workspace/name_code_page.h"
#include "workspace/temp_dir.h"

namespace {

// Counts the rows; the view's list is a model and inserting into it is not what is timed here.
class CountingList final : public workspace::ListingSink {
  public:
    int RowCount() override { return m_rows; }
    void DeleteAllRows() override { m_rows = 0; }
    void AttachRowImages() override {}
    int InsertRow(workspace::ListRow, int) override {
        ++m_rows;
        return 1;
    }
    void SetColumnWidth(int, int) override {}

  private:
    int m_rows = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "open") != 0 &&
                      std::strcmp(argv[1], "decide") != 0)) {
        std::fprintf(stderr, "usage: workspace_tool list|open|decide ARCHIVE PROGRAM_DIR\n");
        return 2;
    }
    const bool open = std::strcmp(argv[1], "open") == 0;
    // Set before anything reads the environment; the tool has one thread.
    ::setenv("XDG_CACHE_HOME", (std::string(argv[3]) + "/cache").c_str(), 1);
    const std::u16string archivePath = platform::DevicePathFromHost(argv[2]);
    platform::SetProgramPath(platform::DevicePathFromHost(argv[3]) + u"\\viewer");

    if (std::strcmp(argv[1], "decide") == 0) {
        std::printf("codepage %u\n", workspace::NameCodePageOf(archivePath.c_str()));
        return 0;
    }

    if (open) {
        workspace::FollowArchiveNameCodePage(archivePath.c_str());
    }
    archive::CUnzipArchive archive;
    platform::WidePath tempDir{};
    workspace::InitTempDir(tempDir, archive);
    if (open) {
        workspace::ClearDirectory(tempDir.data());
        archive.SetPath(archivePath.c_str());
        if (archive.CreatePlaceholders() != 1) {
            return 1;
        }
    }
    CountingList list;
    workspace::RefreshList(tempDir.data(), archivePath.c_str(), list);
    std::printf("rows %d packed %u unpacked %u\n", g_nFileCount, g_nTotalPacked, g_nTotalUnpacked);
    return 0;
}
