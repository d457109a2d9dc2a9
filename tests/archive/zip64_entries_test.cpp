// Entries whose central record leaves their sizes or their local header's offset to a ZIP64 extra
// field extract like any other: through Extract, Extract all with one worker and with several,
// View's extraction over the entry's placeholder, and Test. Each row is one such entry between
// two others (the one after it ZIP64 too, so that the walk goes on past it); the damaged rows
// fail with the damaged-data boxes and leave no file under the entry's name.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "archive/central_directory.h"
#include "archive/password_provider.h"
#include "platform/device_path.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using archive_test::kReadingZip;
using archive_test::kRequestError;
using archive_test::kUnzipError;
using test_support::RecordedMessage;
using test_support::ScopedEnv;
using test_support::Zip64Fields;
using test_support::ZipEntry;

constexpr const char* kPassword = "s3cret";

std::string Text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i * 7919) + " sixty-four bits of size, ";
    }
    text.resize(size);
    return text;
}

struct Zip64Row {
    const char* name;
    ZipEntry entry;  // named "z64.txt"
    bool damaged = false;
    std::string prefix = {};  // bytes in front of the archive, its offsets not counting them
};

using test_support::PrintTo;

ZipEntry Entry(std::uint16_t method, Zip64Fields fields, std::string data) {
    return {.name = "z64.txt", .data = std::move(data), .method = method, .zip64 = fields};
}

const std::vector<Zip64Row>& Rows() {
    static const std::vector<Zip64Row> rows = [] {
        std::vector<Zip64Row> all;
        all.push_back({"Stored", Entry(0, Zip64Fields::SizesAndOffset, Text(100000))});
        // Several hundred kilobytes: many steps, and ISA-L's inflate on the pool.
        all.push_back({"Deflated", Entry(8, Zip64Fields::SizesAndOffset, Text(700000))});
        all.push_back({"Empty", Entry(0, Zip64Fields::SizesAndOffset, "")});
        all.push_back({"OffsetOnlyInTheField", Entry(8, Zip64Fields::Offset, Text(50000))});
        // The local header states the sizes, the central record leaves them to its field.
        all.push_back({"SizesOnlyInTheField", Entry(8, Zip64Fields::Sizes, Text(50000))});
        all.push_back({"StoredSizesOnlyInTheField", Entry(0, Zip64Fields::Sizes, Text(50000))});
        ZipEntry entry = Entry(8, Zip64Fields::SizesAndOffset, Text(200000));
        entry.dataDescriptor = true;
        all.push_back({"DataDescriptorWith8ByteSizes", entry});
        entry = Entry(0, Zip64Fields::Sizes, Text(20000));
        entry.dataDescriptor = true;
        all.push_back({"StoredDataDescriptorWith8ByteSizes", entry});
        entry = Entry(0, Zip64Fields::SizesAndOffset, Text(30000));
        entry.password = kPassword;
        all.push_back({"EncryptedStored", entry});
        entry = Entry(8, Zip64Fields::Sizes, Text(60000));
        entry.password = kPassword;
        entry.dataDescriptor = true;
        all.push_back({"EncryptedDeflatedWithDataDescriptor", entry});
        all.push_back({"BehindAPrefix", Entry(8, Zip64Fields::SizesAndOffset, Text(40000)), false,
                       std::string(333, '#')});
        entry = Entry(0, Zip64Fields::SizesAndOffset, Text(100000));
        entry.statedCrc = 0x12345678;
        all.push_back({"DamagedStoredWrongCrc", entry, true});
        entry = Entry(8, Zip64Fields::SizesAndOffset, Text(200000));
        entry.statedCrc = 0x12345678;
        all.push_back({"DamagedDeflatedWrongCrc", entry, true});
        entry = Entry(8, Zip64Fields::Offset, Text(200000));
        entry.flippedByte = 1000;
        all.push_back({"DamagedDeflatedByteFlipped", entry, true});
        entry = Entry(8, Zip64Fields::SizesAndOffset, Text(100000));
        entry.damage = test_support::DeflateDamage::Truncate;
        all.push_back({"DamagedDeflatedCutShort", entry, true});
        entry = Entry(8, Zip64Fields::SizesAndOffset, Text(100000));
        entry.password = kPassword;
        entry.flippedByte = 500;
        all.push_back({"DamagedEncrypted", entry, true});
        return all;
    }();
    return rows;
}

class Zip64EntriesTest : public testing::TestWithParam<std::tuple<Zip64Row, const char*>> {
  protected:
    void SetUp() override {
        m_pool.Set("DUNMERE_EXTRACT_WORKERS", std::get<1>(GetParam()));
        const ZipEntry good = {.name = "good.txt", .data = "good", .method = 8};
        const ZipEntry late = {.name = "late.txt",
                               .data = Text(30000),
                               .method = 8,
                               .zip64 = Zip64Fields::SizesAndOffset};
        m_sandbox.WriteArchive({.entries = {good, Row().entry, late}, .prefix = Row().prefix});
        m_sandbox.Archive().SetPasswordProvider(&m_passwords);
    }

    void TearDown() override {
        // The password of an encrypted entry is asked once, also when its data fails.
        EXPECT_LE(m_passwords.asks, Row().entry.password ? 1 : 0);
    }

    static const Zip64Row& Row() { return std::get<0>(GetParam()); }
    static std::map<std::string, std::string> Whole() {
        return {{"good.txt", "good"}, {"z64.txt", Row().entry.data}, {"late.txt", Text(30000)}};
    }

    ScopedEnv m_pool;
    ArchiveSandbox m_sandbox;
    archive_test::FixedPassword m_passwords{kPassword};
};

TEST_P(Zip64EntriesTest, ExtractGivesTheWholeEntry) {
    const std::vector<const char*> names = {"z64.txt", "late.txt"};
    const int extracted = m_sandbox.Archive().ExtractEntries(names);
    auto files = FilesIn(m_sandbox.OutputDir());
    if (Row().damaged) {
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kRequestError}));
        EXPECT_EQ(files, (std::map<std::string, std::string>{{"late.txt", Text(30000)}}));
    } else {
        EXPECT_EQ(extracted, 2);
        EXPECT_EQ(m_sandbox.Messages(), std::vector<RecordedMessage>{});
        auto whole = Whole();
        whole.erase("good.txt");
        EXPECT_EQ(files, whole);
    }
}

TEST_P(Zip64EntriesTest, ExtractAllGivesEveryEntryOrStopsAtTheDamage) {
    const int extracted = m_sandbox.Archive().ExtractAll();
    if (Row().damaged) {
        EXPECT_EQ(extracted, 0);
        EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kUnzipError}));
        EXPECT_EQ(FilesIn(m_sandbox.OutputDir()),
                  (std::map<std::string, std::string>{{"good.txt", "good"}}));
    } else {
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(m_sandbox.Messages(), std::vector<RecordedMessage>{});
        EXPECT_EQ(FilesIn(m_sandbox.OutputDir()), Whole());
    }
}

// View extracts over the entry's placeholder: whole, or the placeholder stays empty.
TEST_P(Zip64EntriesTest, ViewExtractsOverThePlaceholder) {
    ASSERT_EQ(m_sandbox.Archive().CreatePlaceholders(), 1);
    const int extracted = m_sandbox.Archive().ExtractEntry("z64.txt");
    const auto files = FilesIn(m_sandbox.OutputDir());
    ASSERT_EQ(files.count("z64.txt"), 1u);
    if (Row().damaged) {
        EXPECT_EQ(extracted, 0);
        EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kRequestError}));
        EXPECT_EQ(files.at("z64.txt"), "");
    } else {
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(m_sandbox.Messages(), std::vector<RecordedMessage>{});
        EXPECT_EQ(files.at("z64.txt"), Row().entry.data);
    }
}

TEST_P(Zip64EntriesTest, TestNamesOnlyTheDamagedEntry) {
    const archive::TestReport report = m_sandbox.Archive().TestAll();
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.tested, 3u);
    std::vector<std::string> damaged;
    for (const archive::ShownName& name : report.damaged) {
        damaged.push_back(name.bytes);
    }
    EXPECT_EQ(damaged,
              Row().damaged ? std::vector<std::string>{"z64.txt"} : std::vector<std::string>{});
    EXPECT_TRUE(FilesIn(m_sandbox.OutputDir()).empty());
}

// The list's walk and the Property box's record give the sizes of the field, not all ones.
TEST_P(Zip64EntriesTest, WalkAndEntryInfoGiveTheFieldsSizes) {
    const std::uint64_t size = Row().entry.data.size();
    unz_file_info info{};
    ASSERT_EQ(m_sandbox.Archive().GetEntryInfo("z64.txt", &info), 1);
    EXPECT_EQ(info.uncompressed_size, size);
    EXPECT_NE(info.compressed_size, 0xffffffffu);

    const std::optional<archive::CentralDirectory> walked = archive::CentralDirectory::Read(
        platform::DevicePathFromHost(m_sandbox.ArchivePath().string()).c_str());
    ASSERT_TRUE(walked.has_value());
    ASSERT_EQ(walked->size(), 3u);
    EXPECT_EQ((*walked)[1].uncompressedSize, size);
    EXPECT_EQ((*walked)[1].compressedSize, info.compressed_size);
    EXPECT_EQ((*walked)[2].uncompressedSize, Text(30000).size());
}

// A ZIP64 entry whose local header does not stand where and as its record says, or whose data
// would run into the central directory, cannot be opened, as minizip refuses such an entry
// of its own: "Error open ZIP file", no file, and the entries after it still extract.
struct UnsoundRow {
    const char* name;
    Zip64Fields fields;
    std::size_t at;  // a byte of the entry's local header (it starts the archive) set to `value`
    unsigned char value;
    std::optional<std::uint32_t> statedCompressedSize = std::nullopt;
};

const UnsoundRow kUnsoundRows[] = {
    {"NoLocalHeaderSignature", Zip64Fields::SizesAndOffset, 0, 'X'},
    {"LocalMethodDiffers", Zip64Fields::SizesAndOffset, 8, 0},
    {"LocalCrcDiffers", Zip64Fields::SizesAndOffset, 14, 0x5A},
    {"LocalSizeDiffers", Zip64Fields::Sizes, 18, 0x5A},
    {"LocalNameLengthDiffers", Zip64Fields::Offset, 26, 3},
    // The field states far more data than lies before the central directory.
    {"DataRunsIntoTheCentralDirectory", Zip64Fields::SizesAndOffset, 0, 'P', 0x7FFFFFFFu},
};

class Zip64UnsoundTest : public testing::TestWithParam<UnsoundRow> {
  protected:
    void SetUp() override {
        ZipEntry entry = Entry(8, GetParam().fields, Text(5000));
        entry.statedCompressedSize = GetParam().statedCompressedSize;
        const ZipEntry late = {.name = "late.txt", .data = "late", .zip64 = GetParam().fields};
        std::string bytes = test_support::BuildZip({.entries = {entry, late}});
        bytes[GetParam().at] = static_cast<char>(GetParam().value);
        m_sandbox.WriteArchiveBytes(bytes);
    }

    ArchiveSandbox m_sandbox;
};

TEST_P(Zip64UnsoundTest, EntryCannotBeOpened) {
    EXPECT_EQ(m_sandbox.Archive().ExtractEntry("z64.txt"), 0);
    EXPECT_EQ(m_sandbox.Messages(),
              (std::vector<RecordedMessage>{archive_test::kOpenEntry, kRequestError}));
    EXPECT_TRUE(FilesIn(m_sandbox.OutputDir()).empty());
    EXPECT_EQ(m_sandbox.Archive().ExtractEntry("late.txt"), 1);
    EXPECT_EQ(FilesIn(m_sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"late.txt", "late"}}));
    const archive::TestReport report = m_sandbox.Archive().TestAll();
    ASSERT_EQ(report.damaged.size(), 1u);
    EXPECT_EQ(report.damaged[0].bytes, "z64.txt");
}

INSTANTIATE_TEST_SUITE_P(Headers, Zip64UnsoundTest, testing::ValuesIn(kUnsoundRows),
                         test_support::RowName());

INSTANTIATE_TEST_SUITE_P(Entries, Zip64EntriesTest,
                         testing::Combine(testing::ValuesIn(Rows()), testing::Values("1", "8")),
                         [](const testing::TestParamInfo<std::tuple<Zip64Row, const char*>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_workers" +
                                    std::get<1>(info.param);
                         });

}  // namespace
