// The listing over a real workspace filled from a real archive: rows, totals, column widths,
// the record of names that match nothing, and the message when the archive cannot be opened.

#include "workspace/listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "archive/unzip_archive.h"
#include "fake_directory_tree.h"
#include "platform/failure_trace.h"
#include "recording_list.h"
#include "tests/support/message_recorder.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "workspace/directory_services.h"
#include "workspace/listing_totals.h"

namespace {

namespace fs = std::filesystem;
using test_support::DosDate;
using test_support::ZipArchive;
using test_support::ZipEntry;
using workspace_test::RecordingList;
using workspace_test::ShownRow;

ZipEntry Entry(std::string name, std::string data = "x",
               std::uint16_t dosDate = DosDate(2002, 4, 15)) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    entry.dosDate = dosDate;
    return entry;
}

class ListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(Workspace());
        g_nFileCount = -1;  // the listing must set it
        g_nTotalPacked = 0;
        g_nTotalUnpacked = 0;
    }

    fs::path Workspace() const { return m_dir / "Temp"; }
    std::u16string WorkspaceDevicePath() const { return m_dir.DevicePath("Temp"); }
    std::u16string ArchivePath() const { return m_dir.DevicePath("a.zip"); }

    // Writes the archive and fills the workspace with its placeholders, as opening it does.
    void Open(const ZipArchive& zip) {
        test_support::WriteZip(m_dir.Path(), "a.zip", zip);
        m_archive.SetPath(ArchivePath().c_str());
        const std::string workspaceBytes = m_dir.DeviceBytes() + "\\Temp";
        m_archive.SetOutputDir(workspaceBytes.c_str());
        ASSERT_EQ(m_archive.CreatePlaceholders(), 1);
    }

    void List() {
        workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), m_list);
    }

    test_support::TempDir m_dir;
    archive::CUnzipArchive m_archive;
    RecordingList m_list;
};

struct CountCase {
    const char* name;
    int files;
    int nameWidth;
};

using test_support::PrintTo;

class ListingWidthTest : public ListingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ListingWidthTest, NameColumnNarrowsFromFifteenRows) {
    ZipArchive zip;
    for (int i = 0; i < GetParam().files; ++i) {
        zip.entries.push_back(Entry("dir/file" + std::to_string(100 + i) + ".txt"));
    }
    zip.entries.push_back(Entry("dir/"));  // a folder entry is no row
    if (GetParam().files > 0) {
        Open(zip);
    }
    List();

    EXPECT_EQ(g_nFileCount, GetParam().files);
    EXPECT_EQ(m_list.RowCount(), GetParam().files);
    EXPECT_EQ(m_list.widths, (std::map<int, int>{{0, GetParam().nameWidth}, {1, 70}, {2, 50}}));
}

INSTANTIATE_TEST_SUITE_P(RowCounts, ListingWidthTest,
                         ::testing::Values(CountCase{"EmptyWorkspace", 0, 120},
                                           CountCase{"OneRow", 1, 120},
                                           CountCase{"FourteenRows", 14, 120},
                                           CountCase{"FifteenRows", 15, 107},
                                           CountCase{"SixteenRows", 16, 107}),
                         test_support::RowName());

TEST_F(ListingTest, RowsShowNameDateAndSizeAndTotalsAddUp) {
    ZipEntry big = Entry("b/big.dat", std::string(100, 'b'), DosDate(1999, 12, 31));
    big.statedCompressedSize = 60;  // 100 bytes stored in 60
    ZipArchive zip;
    zip.entries = {Entry("z.txt", std::string(50, 'z'), 0), big};
    Open(zip);
    List();

    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"big.dat", u"99/12/31", u"100b", 100},
                                                  {u"z.txt", u"80/00/00", u"50b", 50}}));
    EXPECT_EQ(g_nTotalPacked, 110u);
    EXPECT_EQ(g_nTotalUnpacked, 150u);
    EXPECT_EQ(g_nFileCount, 2);
    EXPECT_EQ(m_list.attachCalls, 1);
}

TEST_F(ListingTest, RowsAreNumberedInWorkspaceOrderAndShownByName) {
    ZipArchive zip;
    zip.entries = {Entry("c"), Entry("A"), Entry("b")};
    Open(zip);
    List();

    // The workspace enumerates names case-insensitively sorted: A, b, c.
    EXPECT_EQ(m_list.requestedPositions, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(m_list.rows.size(), 3u);
    EXPECT_EQ(m_list.rows[0].name, u"A");
    EXPECT_EQ(m_list.rows[1].name, u"b");
    EXPECT_EQ(m_list.rows[2].name, u"c");
}

// Two entries of one base name (in another case here) are two rows: the first keeps the name,
// the later one is numbered, and each shows its own record.
TEST_F(ListingTest, SameBaseNameTwiceGivesEachEntryItsRow) {
    ZipArchive zip;
    zip.entries = {Entry("docs/readme.txt", std::string(10, 'a'), DosDate(2002, 4, 15)),
                   Entry("old\\README.TXT", std::string(2000, 'b'), DosDate(1999, 12, 31))};
    Open(zip);
    List();

    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"README (2).TXT", u"99/12/31", u"1k", 2000},
                                                  {u"readme.txt", u"02/04/15", u"10b", 10}}));
    EXPECT_EQ(g_nTotalUnpacked, 2010u);
    EXPECT_EQ(g_nTotalPacked, 2010u);
    EXPECT_EQ(g_nFileCount, 2);
}

// The open flow hands the listing the index of the walk it read the archive with; the rows and
// totals are those of the listing's own walk.
TEST_F(ListingTest, IndexOfTheOpensWalkListsTheSameRows) {
    ZipArchive zip;
    zip.entries = {Entry("docs/readme.txt", std::string(10, 'a'), DosDate(2002, 4, 15)),
                   Entry("old\\README.TXT", std::string(2000, 'b'), DosDate(1999, 12, 31)),
                   Entry("b.txt", std::string(1025, 'c'), DosDate(2010, 1, 2)), Entry("dir/")};
    Open(zip);
    List();
    const std::vector<ShownRow> own = m_list.rows;
    const std::uint32_t ownPacked = g_nTotalPacked;

    g_nTotalPacked = 0;
    g_nTotalUnpacked = 0;
    const auto walked = archive::CentralDirectory::Read(ArchivePath().c_str());
    ASSERT_TRUE(walked.has_value());
    workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), m_list,
                           workspace::EntryRecordIndex::Of(*walked));
    EXPECT_EQ(m_list.rows, own);
    EXPECT_EQ(g_nTotalPacked, ownPacked);
    EXPECT_EQ(g_nFileCount, 3);
}

// An archive gone since the walk (the clearing removed it) is reported as one that cannot be
// opened, once, and its rows get cleared records, as without the walk.
TEST_F(ListingTest, IndexOfAWalkOfAnArchiveNowGoneIsNotUsed) {
    ZipArchive zip;
    zip.entries = {Entry("a.txt", "aaa"), Entry("b.txt", "bb")};
    Open(zip);
    const auto walked = archive::CentralDirectory::Read(ArchivePath().c_str());
    ASSERT_TRUE(walked.has_value());
    fs::remove(m_dir.Path() / "a.zip");
    test_support::MessageRecorder messages;
    workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), m_list,
                           workspace::EntryRecordIndex::Of(*walked));
    EXPECT_EQ(messages.Messages(),
              (std::vector<test_support::RecordedMessage>{
                  test_support::ErrorBox(u"Error opening ZIP file", u"Unzip")}));
    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"a.txt", u"00/00/00", u"0b", 0},
                                                  {u"b.txt", u"00/00/00", u"0b", 0}}));
    EXPECT_EQ(g_nTotalUnpacked, 0u);
}

TEST_F(ListingTest, NameMatchesItsEntryWithoutRegardToCase) {
    // A file left in the workspace keeps its letter case when the placeholder of the same name
    // truncates it, so the row's name and the entry's name differ in case.
    std::ofstream(Workspace() / "NOTES.TXT") << "old content";
    ZipArchive zip;
    zip.entries = {Entry("notes.txt", std::string(1025, 'n'))};
    Open(zip);
    List();

    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"NOTES.TXT", u"02/04/15", u"1k", 1025}}));
}

TEST_F(ListingTest, ChineseNameFindsItsEntryAgain) {
    // "中文.txt" in GBK; the placeholder's name comes back through the name conversion.
    ZipArchive zip;
    zip.entries = {Entry("\xD6\xD0\xCE\xC4.txt", std::string(3000, 'c'), DosDate(2010, 10, 1))};
    Open(zip);
    List();

    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"中文.txt", u"10/10/01", u"2k", 3000}}));
}

TEST_F(ListingTest, LeftoverFileMatchingNoEntryGetsAClearedRecord) {
    std::ofstream(Workspace() / "leftover.bin") << "left from before";
    ZipArchive zip;
    zip.entries = {Entry("kept.txt", std::string(7, 'k'))};
    Open(zip);
    List();

    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"kept.txt", u"02/04/15", u"7b", 7},
                                                  {u"leftover.bin", u"00/00/00", u"0b", 0}}));
    EXPECT_EQ(g_nTotalUnpacked, 7u);
    EXPECT_EQ(g_nFileCount, 2);
}

TEST_F(ListingTest, ArchiveThatCannotBeOpenedIsReportedOncePerListing) {
    for (const char* name : {"a", "b", "c"}) {
        std::ofstream(Workspace() / name) << "x";
    }
    test_support::MessageRecorder messages;
    List();  // no archive at ArchivePath()

    EXPECT_EQ(messages.Messages(),
              (std::vector<test_support::RecordedMessage>{
                  test_support::ErrorBox(u"Error opening ZIP file", u"Unzip")}));
    EXPECT_EQ(m_list.rows, (std::vector<ShownRow>{{u"a", u"00/00/00", u"0b", 0},
                                                  {u"b", u"00/00/00", u"0b", 0},
                                                  {u"c", u"00/00/00", u"0b", 0}}));
    EXPECT_EQ(g_nTotalPacked, 0u);
    EXPECT_EQ(g_nFileCount, 3);

    List();
    EXPECT_EQ(messages.Messages().size(), 2u) << "once more for the second listing";
}

TEST_F(ListingTest, EmptyWorkspaceDoesNotOpenTheArchive) {
    test_support::MessageRecorder messages;
    List();  // no archive, but no file needs it either
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(g_nFileCount, 0);
}

TEST_F(ListingTest, MissingWorkspaceGivesAnEmptyList) {
    fs::remove(Workspace());
    List();
    EXPECT_EQ(g_nFileCount, 0);
    EXPECT_EQ(m_list.widths.at(0), 120);
}

TEST_F(ListingTest, EmptyWorkspacePathListsNothingRatherThanTheRoot) {
    // An empty path would make the pattern "\\*.*": the files of the device's root.
    workspace_test::FakeDirectoryTree root;
    root.AddFile(u"\\vmlinuz");
    workspace::RefreshList(u"", ArchivePath().c_str(), m_list, root);
    EXPECT_EQ(root.Enumerations(), 0);
    EXPECT_EQ(g_nFileCount, 0);
    EXPECT_TRUE(m_list.rows.empty());
    EXPECT_EQ(m_list.widths.at(0), 120);
}

TEST_F(ListingTest, ListingAgainReplacesRowsAndAddsToTotals) {
    ZipArchive zip;
    zip.entries = {Entry("one.txt", std::string(5, '1'))};
    Open(zip);
    List();
    List();

    EXPECT_EQ(m_list.rows.size(), 1u);
    EXPECT_EQ(m_list.deleteAllCalls, 1) << "rows are deleted only when there are some";
    EXPECT_EQ(g_nTotalUnpacked, 10u) << "the listing never resets the totals";
}

// The platform's services with every record examined in full, as the listing read them before
// it learnt to read plain files from their directory entries alone.
class FullRecordServices final : public workspace::DirectoryServices {
  public:
    std::vector<platform::FindData> FindAll(std::u16string_view pattern) override {
        return m_platform.FindAll(pattern);
    }
    void ForEachEntry(std::u16string_view pattern,
                      const std::function<bool(const platform::FindData&)>& visit) override {
        m_platform.ForEachEntry(pattern, visit);
    }
    bool DeleteFile(std::u16string_view path) override { return m_platform.DeleteFile(path); }
    bool RemoveDirectory(std::u16string_view path) override {
        return m_platform.RemoveDirectory(path);
    }

  private:
    workspace::PlatformDirectoryServices m_platform;
};

// Every kind of entry a workspace can hold, beside the placeholders: the rows, their order and
// the totals are those of the full examination, whichever entries it counts as files (a hidden
// or read-only folder and a link count as files; a plain folder does not).
TEST_F(ListingTest, RowsOfEveryKindOfEntryMatchTheFullExamination) {
    ZipArchive zip;
    zip.entries = {Entry("kept.txt", std::string(7, 'k')), Entry("ro.txt", "r")};
    Open(zip);
    ASSERT_EQ(chmod((Workspace() / "ro.txt").c_str(), 0444), 0);
    std::ofstream(Workspace() / ".hidden") << "h";
    fs::create_directory(Workspace() / "plain dir");
    fs::create_directory(Workspace() / ".hidden dir");
    fs::create_directory(Workspace() / "ro dir");
    ASSERT_EQ(chmod((Workspace() / "ro dir").c_str(), 0555), 0);
    ASSERT_EQ(symlink("plain dir", (Workspace() / "dir link").c_str()), 0);
    ASSERT_EQ(symlink("kept.txt", (Workspace() / "file link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (Workspace() / "dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((Workspace() / "fifo").c_str(), 0644), 0);

    FullRecordServices full;
    workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), m_list, full);
    const std::vector<ShownRow>& fullRows = m_list.rows;
    const std::vector<int>& fullPositions = m_list.requestedPositions;
    const auto fullPacked = g_nTotalPacked;
    const auto fullUnpacked = g_nTotalUnpacked;
    ASSERT_EQ(fullRows.size(), 9u) << "every entry but the plain folder is a row";

    RecordingList light;
    g_nTotalPacked = 0;
    g_nTotalUnpacked = 0;
    workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), light);
    EXPECT_EQ(light.rows, fullRows);
    EXPECT_EQ(light.requestedPositions, fullPositions);
    EXPECT_EQ(g_nTotalPacked, fullPacked);
    EXPECT_EQ(g_nTotalUnpacked, fullUnpacked);
    EXPECT_EQ(g_nFileCount, 9);
    chmod((Workspace() / "ro dir").c_str(), 0755);
}

TEST_F(ListingTest, TotalsWrapAround) {
    ZipEntry huge = Entry("huge.bin", "h");
    huge.statedUncompressedSize = 0xFFFFFFF0u;
    huge.statedCompressedSize = 0xFFFFFFFFu;
    ZipArchive zip;
    zip.entries = {huge, Entry("small.bin", std::string(0x20, 's'))};
    Open(zip);
    List();

    EXPECT_EQ(g_nTotalUnpacked, 0x10u);
    EXPECT_EQ(g_nTotalPacked, 0x1Fu);
    EXPECT_EQ(m_list.rows[0].size, u"4095m");
}

// Under DUNMERE_TRACE=1 the box of an archive that cannot be opened has one line on standard
// error beside it, with the archive's host path and why; the box is the same. The setting is read
// once per process: the case runs where nothing has read it yet, as under ctest, which runs each
// case on its own.
struct TracedListingCase {
    const char* name;
    bool walkedFirst;  // the listing gets the index of a walk made before the archive went
};

using test_support::PrintTo;

class ListingTraceTest : public ListingTest,
                         public testing::WithParamInterface<TracedListingCase> {};

TEST_P(ListingTraceTest, WritesOneLineWithTheArchiveAndWhy) {
    const test_support::ScopedEnv trace("DUNMERE_TRACE", "1");
    if (!platform::FailureTraceOn()) {
        GTEST_SKIP() << "the trace setting was read before this case; run the case on its own";
    }
    ZipArchive zip;
    zip.entries = {Entry("a.txt", "aaa")};
    Open(zip);
    std::optional<workspace::EntryRecordIndex> index;
    if (GetParam().walkedFirst) {
        const auto walked = archive::CentralDirectory::Read(ArchivePath().c_str());
        ASSERT_TRUE(walked.has_value());
        index = workspace::EntryRecordIndex::Of(*walked);
    }
    fs::remove(m_dir.Path() / "a.zip");
    test_support::MessageRecorder messages;
    testing::internal::CaptureStderr();
    workspace::RefreshList(WorkspaceDevicePath().c_str(), ArchivePath().c_str(), m_list,
                           std::move(index));
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "dunmere-unzip: List: " + (m_dir.Path() / "a.zip").string() +
                           ": cannot open: No such file or directory\n");
    EXPECT_EQ(messages.Messages(),
              (std::vector<test_support::RecordedMessage>{
                  test_support::ErrorBox(u"Error opening ZIP file", u"Unzip")}));
}

INSTANTIATE_TEST_SUITE_P(Table, ListingTraceTest,
                         testing::Values(TracedListingCase{"WithoutAWalk", false},
                                         TracedListingCase{"WithTheWalkOfTheOpen", true}),
                         test_support::RowName());

}  // namespace
