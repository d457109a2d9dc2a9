// The compact index of entry records by base name, over archives large enough to make it grow
// many times: every name finds its own first entry's sizes and date, later entries of a base name
// in another case are found under their numbered names, and a name that is no entry's finds
// nothing.

#include "workspace/entry_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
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
    // The same base names again in upper case, later in the central directory: they keep the
    // name for the first and are found under numbered names of their own.
    int twins = 0;
    for (int i = 0; i < kNames; i += 7) {
        ZipEntry entry;
        entry.name = Numbered("other\\FILE%05d.TXT", i);
        entry.data = std::string(500, 'y');
        zip.entries.push_back(entry);
        ++twins;
    }
    const auto index = Build(zip);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->size(), static_cast<std::size_t>(kNames + twins));
    for (int i = 0; i < kNames; ++i) {
        const EntryRecordIndex::Record* twin = index->Find(Numbered("file%05d (2).txt", i));
        if (i % 7 == 0) {
            ASSERT_NE(twin, nullptr) << i;
            EXPECT_EQ(twin->uncompressedSize, 500u) << i;
        } else {
            EXPECT_EQ(twin, nullptr) << i;
        }
    }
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

// Indexes of as many entries as fill their slots to the limit, one past it and far past it: every
// name finds its own record and names of no entry find nothing, wherever their probes wrap.
struct LoadRow {
    const char* name;
    int entries;
};

class EntryIndexLoadTest : public EntryIndexTest, public testing::WithParamInterface<LoadRow> {};

TEST_P(EntryIndexLoadTest, EveryNameFindsItsRecordAtEveryLoad) {
    ZipArchive zip;
    for (int i = 0; i < GetParam().entries; ++i) {
        ZipEntry entry;
        entry.name = Numbered("d/n%d.bin", i);
        entry.data = std::string(static_cast<std::size_t>(i % 50), 'z');
        zip.entries.push_back(entry);
    }
    const auto index = Build(zip);
    ASSERT_TRUE(index.has_value());
    ASSERT_EQ(index->size(), static_cast<std::size_t>(GetParam().entries));
    for (int i = 0; i < GetParam().entries; ++i) {
        const EntryRecordIndex::Record* record = index->Find(Numbered("N%d.BIN", i));
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->uncompressedSize, static_cast<std::uint32_t>(i % 50)) << i;
    }
    for (int i = GetParam().entries; i < GetParam().entries + 200; ++i) {
        EXPECT_EQ(index->Find(Numbered("n%d.bin", i)), nullptr) << i;
        EXPECT_EQ(index->Find(Numbered("n%d.bi", i % GetParam().entries)), nullptr) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, EntryIndexLoadTest,
                         testing::Values(LoadRow{"One", 1}, LoadRow{"FillsTheFirstSlots", 47},
                                         LoadRow{"OnePastTheFirstSlots", 48},
                                         LoadRow{"TwoPast", 49}, LoadRow{"Hundreds", 761},
                                         LoadRow{"Thousands", 6143}),
                         test_support::RowName());

// A run of lookups finds what each lookup alone finds, in whatever order the names come: the
// entries' order, against it, shuffled, with names of no entry and repeated names among them.
struct RunRow {
    const char* name;
    std::function<std::vector<std::string>(std::vector<std::string>)> order;
};

using test_support::PrintTo;

class EntryIndexRunTest : public EntryIndexTest, public testing::WithParamInterface<RunRow> {};

TEST_P(EntryIndexRunTest, FindsWhatEachLookupAloneFinds) {
    constexpr int kNames = 400;
    ZipArchive zip;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        ZipEntry entry;
        // Every fifth entry repeats the base name of the one before in another folder and case.
        entry.name =
            i % 5 == 4 ? Numbered("again/NAME%03d.TXT", i - 1) : Numbered("d/name%03d.txt", i);
        entry.data = std::string(static_cast<std::size_t>(i % 50), 'x');
        zip.entries.push_back(entry);
        names.push_back(Numbered(i % 3 == 0 ? "NAME%03d.TXT" : "name%03d.txt", i));
    }
    const auto index = Build(zip);
    ASSERT_TRUE(index.has_value());
    EntryRecordIndex::Run run;
    int found = 0;
    for (const std::string& name : GetParam().order(names)) {
        const EntryRecordIndex::Record* alone = index->Find(name);
        EXPECT_EQ(index->Find(name, run), alone) << name;
        found += alone != nullptr ? 1 : 0;
    }
    EXPECT_GT(found, 0);
}

const RunRow kRunRows[] = {
    {"EntriesOrder", [](std::vector<std::string> names) { return names; }},
    {"AgainstEntriesOrder",
     [](std::vector<std::string> names) {
         std::reverse(names.begin(), names.end());
         return names;
     }},
    {"Shuffled",
     [](std::vector<std::string> names) {
         std::shuffle(names.begin(), names.end(), std::mt19937(7));
         return names;
     }},
    {"NamesOfNoEntryBetween",
     [](std::vector<std::string> names) {
         std::vector<std::string> mixed;
         for (std::size_t i = 0; i < names.size(); ++i) {
             mixed.push_back(names[i]);
             if (i % 4 == 1) {
                 mixed.push_back("absent" + names[i]);
             }
         }
         return mixed;
     }},
    {"EachNameTwice",
     [](std::vector<std::string> names) {
         std::vector<std::string> twice;
         for (const std::string& name : names) {
             twice.push_back(name);
             twice.push_back(name);
         }
         return twice;
     }},
    {"EveryOtherName",
     [](std::vector<std::string> names) {
         std::vector<std::string> half;
         for (std::size_t i = 0; i < names.size(); i += 2) {
             half.push_back(names[i]);
         }
         return half;
     }},
};

INSTANTIATE_TEST_SUITE_P(Orders, EntryIndexRunTest, testing::ValuesIn(kRunRows),
                         test_support::RowName());

TEST_F(EntryIndexTest, ArchiveThatCannotBeOpenedGivesNoIndex) {
    EXPECT_FALSE(EntryRecordIndex::Build(m_dir.DevicePath("absent.zip").c_str()).has_value());
}

}  // namespace
