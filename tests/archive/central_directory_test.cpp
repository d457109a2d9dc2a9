// The one walk of an open: every entry it gives, and where it stops, must be what minizip's own
// answers give when asked entry by entry (unzGetCurrentFileInfo, then unzGoToNextFile), on
// intact archives and on archives damaged where the walk's own reading of records could part
// from minizip's.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "archive/zip64_entry.h"
#include "archive/zip_handle.h"
#include "platform/device_path.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::PrintTo;
using test_support::ZipArchive;
using test_support::ZipEntry;

struct WalkedEntry {
    std::string name;
    std::uint16_t flag = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t dosDate = 0;
    bool operator==(const WalkedEntry&) const = default;
};

void PrintTo(const WalkedEntry& entry, std::ostream* os) {
    *os << "{name of " << entry.name.size() << " bytes \"" << entry.name.substr(0, 40)
        << "\", flag " << entry.flag << ", sizes " << entry.compressedSize << "/"
        << entry.uncompressedSize << ", date " << entry.dosDate << "}";
}

// minizip's answers, asked the plain way: the record and the name of each entry, then the move
// to the next, until the move fails. Names end at a NUL they hold, as a terminated buffer does.
std::optional<std::vector<WalkedEntry>> MinizipWalk(const std::u16string& devicePath) {
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(devicePath.c_str());
    if (!zip) {
        return std::nullopt;
    }
    std::vector<WalkedEntry> walk;
    auto name = std::make_unique<archive::EntryNameBuffer>();
    do {
        unz_file_info info{};
        WalkedEntry entry;
        if (unzGetCurrentFileInfo(zip.get(), &info, name->data(),
                                  static_cast<uLong>(name->size() - 1), nullptr, 0, nullptr,
                                  0) == UNZ_OK) {
            (*name)[std::min<std::size_t>(info.size_filename, name->size() - 1)] = '\0';
            // The sizes that a ZIP64 field holds in place of the record's all ones.
            unz_file_info64 wide{};
            archive::ReadCurrentEntryInfo(zip.get(), archive::ArchiveFileOf(zip), wide);
            entry = {name->data(), static_cast<std::uint16_t>(info.flag), wide.compressed_size,
                     wide.uncompressed_size, static_cast<std::uint32_t>(info.dosDate)};
        }
        walk.push_back(entry);
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return walk;
}

std::optional<std::vector<WalkedEntry>> OneWalk(const std::u16string& devicePath) {
    const std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(devicePath.c_str());
    if (!walked) {
        return std::nullopt;
    }
    std::vector<WalkedEntry> walk;
    for (const archive::CentralDirectory::Entry& entry : *walked) {
        walk.push_back({std::string(walked->NameOf(entry)), entry.flag, entry.compressedSize,
                        entry.uncompressedSize, entry.dosDate});
    }
    return walk;
}

// The offset of the last central directory record in `bytes`.
std::size_t LastCentralRecord(const std::string& bytes) {
    return bytes.rfind(std::string("PK\x01\x02", 4));
}

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// A ZIP64 extra field record holding `size` as the 64-bit value of one size.
std::string Zip64Size(std::uint64_t size) {
    std::string field("\x01\x00\x08\x00", 4);
    for (int i = 0; i < 8; ++i) {
        field.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    }
    return field;
}

std::vector<ZipEntry> Numbered(std::size_t count, std::size_t nameLength) {
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "dir/" + std::to_string(i);
        name.resize(std::max(name.size(), nameLength), 'n');
        entries.push_back({.name = name + ".txt", .data = std::string(i % 7, 'x')});
    }
    return entries;
}

std::string ThreeEntries(std::string prefix = {}) {
    return test_support::BuildZip(
        {.entries = {{.name = "a.txt", .data = "alpha"},
                     {.name = "sub/\xb4\xfa\xb8\xd5.txt",
                      .data = std::string(300, 'b'),
                      .method = 8,
                      .dosDate = test_support::DosDate(2011, 12, 31),
                      .dosTime = test_support::DosTime(23, 59, 58)},
                     {.name = "\xe4\xb8\xad.txt", .data = "c", .extraFlags = 0x0800}},
         .prefix = std::move(prefix)});
}

// The last record's name runs past the end of the file. Without an extra field minizip moves to
// it and then cannot read its name; with one it cannot move to it at all.
std::string LastNamePastTheEnd(std::string extraField) {
    std::string bytes = test_support::BuildZip(
        {.entries = {{.name = "a.txt", .data = "a"},
                     {.name = "b.txt", .data = "b", .extraField = std::move(extraField)}}});
    Put16(bytes, LastCentralRecord(bytes) + 28, 0xffff);
    return bytes;
}

struct WalkRow {
    const char* name;
    std::string bytes;
    // What minizip makes of the fixture, so that it shows what the row says it shows.
    std::size_t entries;
};

std::vector<WalkRow> WalkRows() {
    return {
        {"Intact", ThreeEntries(), 3},
        {"BytesInFront", ThreeEntries(std::string(1000, 'M')), 3},
        {"NameHoldsANul",
         test_support::BuildZip({.entries = {{.name = std::string("a\0b.txt", 7)}, {.name = "c"}}}),
         2},
        {"LongestName",
         test_support::BuildZip({.entries = {{.name = std::string(65535, 'L')}, {.name = "z"}}}),
         2},
        {"EmptyName", test_support::BuildZip({.entries = {{.name = ""}, {.name = "b"}}}), 2},
        // The directory is read in several buffer fills, so records and names straddle them.
        {"ManyRecordsAcrossBufferFills", test_support::BuildZip({.entries = Numbered(5000, 37)}),
         5000},
        {"BadSignatureInTheMiddle",
         test_support::BuildZip({.entries = {{.name = "a"},
                                             {.name = "b"},
                                             {.name = "c", .damagedCentralRecord = true},
                                             {.name = "d"}}}),
         2},
        {"NamePastTheEndWithoutExtra", LastNamePastTheEnd(""), 2},
        {"NamePastTheEndWithExtra", LastNamePastTheEnd(std::string("\x55\x54\x01\x00\x00", 5)), 1},
        // An extra record whose stated size runs past the extra field and past the file.
        {"ExtraRecordOverrunsTheFile",
         test_support::BuildZip(
             {.entries = {{.name = "a"},
                          {.name = "b", .extraField = std::string("\x99\x99\xff\xff", 4)},
                          {.name = "c"}}}),
         1},
        {"ExtraFieldShorterThanARecordHeader",
         test_support::BuildZip({.entries = {{.name = "a"},
                                             {.name = "b", .extraField = std::string("\x01", 1)},
                                             {.name = "c"}}}),
         1},
        {"ExtraRecordLongerThanItsField",
         test_support::BuildZip(
             {.entries = {{.name = "a"},
                          {.name = "b", .extraField = std::string("\x55\x54\x01\x00", 4)},
                          {.name = "c"}}}),
         3},
        {"Zip64SizeInExtra",
         test_support::BuildZip({.entries = {{.name = "big",
                                              .data = "12345",
                                              .statedUncompressedSize = 0xffffffff,
                                              .extraField = Zip64Size(0x100000005)},
                                             {.name = "after", .data = "x"}}}),
         2},
        {"Zip64SizeWithoutExtra",
         test_support::BuildZip(
             {.entries = {{.name = "big", .data = "12345", .statedCompressedSize = 0xffffffff},
                          {.name = "after"}}}),
         2},
        {"ExtraAfterAZip64Record",
         test_support::BuildZip(
             {.entries = {{.name = "big",
                           .statedCompressedSize = 0xffffffff,
                           .extraField = Zip64Size(7) + std::string("\x55\x54\x01\x00\x00", 5)},
                          {.name = "after"}}}),
         2},
    };
}

class CentralDirectoryWalkTest : public testing::TestWithParam<WalkRow> {};

TEST_P(CentralDirectoryWalkTest, GivesWhatMinizipGivesEntryByEntry) {
    test_support::TempDir dir;
    dir.WriteFile("test.zip", GetParam().bytes);
    const std::u16string path = dir.DevicePath("test.zip");

    const std::optional<std::vector<WalkedEntry>> expected = MinizipWalk(path);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), GetParam().entries);
    EXPECT_EQ(OneWalk(path), expected);
}

INSTANTIATE_TEST_SUITE_P(Archives, CentralDirectoryWalkTest, testing::ValuesIn(WalkRows()),
                         test_support::RowName());

// The walk's sizes are those of the ZIP64 field where the record states all ones and the field
// holds them, and the record's all ones where it has no such field.
TEST(CentralDirectoryWalk, SizesLeftToAZip64FieldAreTheField) {
    test_support::TempDir dir;
    dir.WriteFile("field.zip",
                  test_support::BuildZip({.entries = {{.name = "big",
                                                       .data = "12345",
                                                       .statedUncompressedSize = 0xffffffff,
                                                       .extraField = Zip64Size(0x100000005)}}}));
    dir.WriteFile(
        "none.zip",
        test_support::BuildZip(
            {.entries = {{.name = "big", .data = "12345", .statedCompressedSize = 0xffffffff}}}));
    const std::optional<std::vector<WalkedEntry>> field = OneWalk(dir.DevicePath("field.zip"));
    ASSERT_TRUE(field.has_value());
    ASSERT_EQ(field->size(), 1u);
    EXPECT_EQ((*field)[0].uncompressedSize, 0x100000005u);
    EXPECT_EQ((*field)[0].compressedSize, 5u);
    const std::optional<std::vector<WalkedEntry>> none = OneWalk(dir.DevicePath("none.zip"));
    ASSERT_TRUE(none.has_value());
    ASSERT_EQ(none->size(), 1u);
    EXPECT_EQ((*none)[0].compressedSize, 0xffffffffu);
    EXPECT_EQ((*none)[0].uncompressedSize, 5u);
}

TEST(CentralDirectoryWalk, CutNameGivesAnEmptyEntryAndTheWalkEnds) {
    test_support::TempDir dir;
    dir.WriteFile("test.zip", LastNamePastTheEnd(""));
    const std::optional<std::vector<WalkedEntry>> walk = OneWalk(dir.DevicePath("test.zip"));
    ASSERT_TRUE(walk.has_value());
    ASSERT_EQ(walk->size(), 2u);
    EXPECT_EQ((*walk)[0].name, "a.txt");
    EXPECT_EQ((*walk)[1], WalkedEntry{});
}

TEST(CentralDirectoryWalk, ArchivesThatDoNotOpenGiveNoWalk) {
    test_support::TempDir dir;
    dir.WriteFile("empty.zip", test_support::BuildZip({}));
    dir.WriteFile("junk.zip", "not an archive");
    EXPECT_FALSE(archive::CentralDirectory::Read(dir.DevicePath("empty.zip").c_str()));
    EXPECT_FALSE(archive::CentralDirectory::Read(dir.DevicePath("junk.zip").c_str()));
    EXPECT_FALSE(archive::CentralDirectory::Read(dir.DevicePath("missing.zip").c_str()));
}

// Archives written by other projects, intact and damaged in their own ways.
TEST(CentralDirectoryWalk, EveryCorpusFileGivesWhatMinizipGives) {
    std::size_t files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(DUNMERE_CORPUS_DIR)) {
        if (!item.is_regular_file()) {
            continue;
        }
        ++files;
        const std::u16string path = platform::DevicePathFromHost(item.path().string());
        EXPECT_EQ(OneWalk(path), MinizipWalk(path)) << item.path();
        // None of them overlaps its entries: the walk refuses none.
        if (const auto walked = archive::CentralDirectory::Read(path.c_str())) {
            EXPECT_EQ(walked->Refusal(), std::nullopt) << item.path();
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
