// Archives whose entries' local data overlap one another, or run into the central directory,
// are refused by the open's walk, and the open fails as for an archive that cannot be read; sound
// archives in every layout that merely looks unusual are not, the offsets and sizes that only a
// ZIP64 extra field holds counting as any others. Each row is one archive layout.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::RecordedMessage;
using test_support::Zip64Fields;
using test_support::ZipArchive;
using test_support::ZipEntry;

struct OverlapRow {
    const char* name;
    ZipArchive archive;
    // Words the refusal holds; null for an archive that is not refused.
    const char* refusal;
};

using test_support::PrintTo;

// `records` central records over the data of one deflated entry of zeros.
ZipArchive Bomb(std::size_t records, std::size_t size) {
    ZipArchive archive;
    archive.entries.push_back(
        {.name = "zero0000.bin", .data = std::string(size, '\0'), .method = 8});
    for (std::size_t i = 1; i < records; ++i) {
        archive.entries.push_back(
            {.name = "zero" + std::to_string(10000 + i) + ".bin", .sharesDataOf = std::size_t{0}});
    }
    return archive;
}

// The archive with every central record's values of `fields` in a ZIP64 extra field.
ZipArchive WithZip64(ZipArchive archive, Zip64Fields fields) {
    for (ZipEntry& entry : archive.entries) {
        entry.zip64 = fields;
    }
    return archive;
}

const std::vector<OverlapRow>& Rows() {
    static const std::vector<OverlapRow> rows = {
        {"ManyRecordsOverOneEntry", Bomb(4000, 4096), "entries 1 and 2 overlap"},
        {"TwoRecordsOverOneEntry", Bomb(2, 10), "entries 1 and 2 overlap"},
        {"LaterRecordOverAnEarlierEntry",
         {.entries = {{.name = "a.txt", .data = "aaaa"},
                      {.name = "b.txt", .data = "bbbb"},
                      {.name = "c.txt", .sharesDataOf = std::size_t{0}}}},
         "entries 1 and 3 overlap"},
        // The first entry states more data than it has: it runs over the second's header.
        {"DataRunsOverTheNextEntry",
         {.entries = {{.name = "a.txt", .data = "aaaa", .statedCompressedSize = 40},
                      {.name = "b.txt", .data = "bbbb"}}},
         "entries 1 and 2 overlap"},
        {"DataRunsIntoTheCentralDirectory",
         {.entries = {{.name = "a.txt", .data = "aaaa"},
                      {.name = "b.txt", .data = "bbbb", .statedCompressedSize = 60}}},
         "entry 2 runs into the central directory"},
        // The same faults with the offsets, or the offsets and sizes, that only a ZIP64 extra
        // field holds.
        {"Zip64OffsetsOverOneEntry", WithZip64(Bomb(2, 10), Zip64Fields::Offset),
         "entries 1 and 2 overlap"},
        {"Zip64RecordOverAPlainOne",
         {.entries = {{.name = "a.txt", .data = "aaaa"},
                      {.name = "b.txt",
                       .sharesDataOf = std::size_t{0},
                       .zip64 = Zip64Fields::SizesAndOffset}}},
         "entries 1 and 2 overlap"},
        {"Zip64LaterRecordOverAnEarlierEntry",
         WithZip64({.entries = {{.name = "a.txt", .data = "aaaa"},
                                {.name = "b.txt", .data = "bbbb"},
                                {.name = "c.txt", .sharesDataOf = std::size_t{0}}}},
                   Zip64Fields::Offset),
         "entries 1 and 3 overlap"},
        {"Zip64SizeRunsOverTheNextEntry",
         WithZip64({.entries = {{.name = "a.txt", .data = "aaaa", .statedCompressedSize = 40},
                                {.name = "b.txt", .data = "bbbb"}}},
                   Zip64Fields::SizesAndOffset),
         "entries 1 and 2 overlap"},
        {"Zip64SizeRunsIntoTheCentralDirectory",
         WithZip64({.entries = {{.name = "a.txt", .data = "aaaa"},
                                {.name = "b.txt", .data = "bbbb", .statedCompressedSize = 60}}},
                   Zip64Fields::SizesAndOffset),
         "entry 2 runs into the central directory"},
        {"SoundZip64Archive",
         {.entries = {{.name = "a.txt", .data = "aaaa"},
                      {.name = "b.txt", .data = std::string(5000, 'b'), .method = 8},
                      {.name = "c.txt", .data = "cccc", .zip64 = Zip64Fields::Offset},
                      {.name = "d.txt",
                       .data = std::string(5000, 'd'),
                       .method = 8,
                       .zip64 = Zip64Fields::SizesAndOffset}}},
         nullptr},
        {"SoundArchive",
         {.entries = {{.name = "a.txt", .data = "aaaa"},
                      {.name = "dir/"},
                      {.name = "empty.txt"},
                      {.name = "b.txt", .data = std::string(5000, 'b'), .method = 8}}},
         nullptr},
        {"SoundArchiveBehindAPrefix",
         {.entries = {{.name = "a.txt", .data = "aaaa"}, {.name = "b.txt", .data = "bbbb"}},
          .prefix = std::string(100, '#')},
         nullptr},
    };
    return rows;
}

class OverlappingEntriesTest : public testing::TestWithParam<OverlapRow> {};

TEST_P(OverlappingEntriesTest, WalkRefusesOnlyOverlaps) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(GetParam().archive);
    const auto walked = archive::CentralDirectory::Read(sandbox.Archive().GetPath());
    ASSERT_TRUE(walked.has_value());
    EXPECT_EQ(walked->size(), GetParam().archive.entries.size());
    if (GetParam().refusal == nullptr) {
        EXPECT_EQ(walked->Refusal(), std::nullopt);
    } else {
        ASSERT_TRUE(walked->Refusal().has_value());
        EXPECT_NE(walked->Refusal()->find(GetParam().refusal), std::string::npos)
            << *walked->Refusal();
    }
}

// The open's placeholders from the walk: a refused archive fails as one that cannot be opened,
// and not one placeholder is made.
TEST_P(OverlappingEntriesTest, OpenFailsAsForAnArchiveThatCannotBeRead) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(GetParam().archive);
    const auto walked = archive::CentralDirectory::Read(sandbox.Archive().GetPath());
    ASSERT_TRUE(walked.has_value());
    const int created = sandbox.Archive().CreatePlaceholders(&*walked);
    if (GetParam().refusal == nullptr) {
        EXPECT_EQ(created, 1);
        EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    } else {
        EXPECT_EQ(created, 0);
        EXPECT_EQ(sandbox.Messages(), (std::vector<RecordedMessage>{archive_test::kOpeningZip,
                                                                    archive_test::kUnzipError}));
        EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
    }
}

// Extract all of such an archive, asked without an open, refuses it the same way; a sound one
// gives every file entry whole.
TEST_P(OverlappingEntriesTest, ExtractAllRefusesItToo) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(GetParam().archive);
    const int extracted = sandbox.Archive().ExtractAll();
    if (GetParam().refusal == nullptr) {
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
        std::map<std::string, std::string> expected;
        for (const ZipEntry& entry : GetParam().archive.entries) {
            if (!entry.name.ends_with('/')) {
                expected[entry.name] = entry.data;
            }
        }
        EXPECT_EQ(FilesIn(sandbox.OutputDir()), expected);
    } else {
        EXPECT_EQ(extracted, 0);
        EXPECT_EQ(sandbox.Messages(), (std::vector<RecordedMessage>{archive_test::kOpeningZip,
                                                                    archive_test::kUnzipError}));
        EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OverlappingEntriesTest, testing::ValuesIn(Rows()),
                         test_support::RowName());

}  // namespace
