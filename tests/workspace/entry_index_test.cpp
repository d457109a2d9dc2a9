// The compact index of entry records by base name, over archives large enough to make it grow
// many times: every name finds its own first entry's sizes and date, later entries of a base name
// in another case lose, and a name that is no entry's finds nothing.

#include "workspace/entry_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::DosDate;
using test_support::ZipArchive;
using test_support::ZipEntry;
using workspace::EntryRecordIndex;

std::string Numbered(const char* format, int i) {
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

class EntryIndexTest : public testing::Test {
  protected:
    std::optional<EntryRecordIndex> Build(const ZipArchive& zip) {
        test_support::WriteZip(m_dir.Path(), "a.zip", zip);
        return EntryRecordIndex::Build(m_dir.DevicePath("a.zip").c_str());
    }

    test_support::TempDir m_dir;
};

TEST_F(EntryIndexTest, ThousandsOfNamesFindTheirFirstEntry) {
    constexpr int kNames = 3000;
    ZipArchive zip;
    for (int i = 0; i < kNames; ++i) {
        ZipEntry entry;
        entry.name = Numbered("docs/sub/File%05d.txt", i);
        entry.data = std::string(static_cast<std::size_t>(i % 97), 'x');
        entry.dosDate =
            DosDate(static_cast<unsigned>(2000 + i % 20), static_cast<unsigned>(1 + i % 12),
                    static_cast<unsigned>(1 + i % 28));
        zip.entries.push_back(entry);
    }
    // The same base names again in upper case, later in the central directory: they lose.
    for (int i = 0; i < kNames; i += 7) {
        ZipEntry entry;
        entry.name = Numbered("other\\FILE%05d.TXT", i);
        entry.data = std::string(500, 'y');
        zip.entries.push_back(entry);
    }
    const auto index = Build(zip);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        // The workspace's name may carry a path and any letter case.
        const std::string name = Numbered(i % 2 == 0 ? "file%05d.TXT" : "\\x\\FILE%05d.txt", i);
        const EntryRecordIndex::Record* record = index->Find(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->uncompressedSize, static_cast<std::uint32_t>(i % 97)) << name;
        EXPECT_EQ(record->compressedSize, static_cast<std::uint32_t>(i % 97)) << name;
        EXPECT_EQ(record->year, 2000 + i % 20) << name;
        EXPECT_EQ(record->month, 1 + i % 12) << name;
        EXPECT_EQ(record->day, 1 + i % 28) << name;
    }
    EXPECT_EQ(index->Find("file03000.txt"), nullptr);
    EXPECT_EQ(index->Find("sub"), nullptr) << "a folder of a path is no base name";
    EXPECT_EQ(index->Find(""), nullptr);
}

TEST_F(EntryIndexTest, ArchiveThatCannotBeOpenedGivesNoIndex) {
    EXPECT_FALSE(EntryRecordIndex::Build(m_dir.DevicePath("absent.zip").c_str()).has_value());
}

}  // namespace
