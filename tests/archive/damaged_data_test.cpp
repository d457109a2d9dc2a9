// Damaged entry data fails its entry as a failed write does: the worker's "Error reading ZIP file"
// box, then the caller's summary, and nothing of the entry under its name. Each row holds one
// kind of damage; each test runs one of the operations that write an entry (one name, as Extract
// and View ask; several names at once; every entry) with one worker and with several. An
// encrypted entry whose password passed the check byte is damaged too: it is not asked again.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "archive/password_provider.h"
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
using test_support::DeflateDamage;
using test_support::RecordedMessage;
using test_support::ScopedEnv;
using test_support::ZipEntry;

// Joins numbered phrases until the length is reached, then cuts the last one to fit: "0 words to
// deflate, 7919 words to deflate, 15838 words...". The same size gives the same text on each call,
// and the changing numbers keep the phrases from being identical.
std::string Text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i * 7919) + " words to deflate, ";
    }
    text.resize(size);
    return text;
}

struct DamageRow {
    const char* name;
    ZipEntry entry;  // named "bad.txt"
};

using test_support::PrintTo;

ZipEntry Bad(std::uint16_t method, std::string data) {
    return {.name = "bad.txt", .data = std::move(data), .method = method};
}

constexpr const char* kPassword = "s3cret";

ZipEntry BadEncrypted(std::uint16_t method, std::string data) {
    ZipEntry entry = Bad(method, std::move(data));
    entry.password = kPassword;
    return entry;
}

const std::vector<DamageRow>& Rows() {
    static const std::vector<DamageRow> rows = [] {
        std::vector<DamageRow> all;
        auto add = [&](const char* name, ZipEntry entry) { all.push_back({name, entry}); };
        ZipEntry entry = Bad(0, Text(100000));
        entry.statedCrc = 0x12345678;
        add("StoredWrongCrc", entry);
        entry = Bad(8, Text(200000));
        entry.statedCrc = 0x12345678;
        add("DeflatedWrongCrc", entry);
        // The record states 10 bytes of 100,000: minizip's reads stop there, and the CRC-32 of
        // the whole data is not that of the 10.
        entry = Bad(0, Text(100000));
        entry.statedUncompressedSize = 10;
        entry.statedCompressedSize = 10;
        add("StoredSizeStatedSmaller", entry);
        entry = Bad(8, Text(100000));
        entry.statedUncompressedSize = 10;
        add("DeflatedSizeStatedSmaller", entry);
        entry = Bad(8, Text(100000));
        entry.statedUncompressedSize = 150000;
        add("DeflatedSizeStatedLarger", entry);
        entry = Bad(8, Text(100000));
        entry.damage = DeflateDamage::Corrupt;
        add("DeflatedInvalidBlock", entry);
        entry = Bad(8, Text(100000));
        entry.damage = DeflateDamage::Truncate;
        add("DeflatedCutShort", entry);
        entry = Bad(0, Text(100000));
        entry.flippedByte = 70000;
        add("StoredByteFlipped", entry);
        // The right password passes the check byte, and the data still fails.
        entry = BadEncrypted(0, Text(100000));
        entry.flippedByte = 70000;
        add("EncryptedStoredByteFlipped", entry);
        entry = BadEncrypted(8, Text(100000));
        entry.flippedByte = 200;
        add("EncryptedDeflatedByteFlipped", entry);
        entry = BadEncrypted(8, Text(100000));
        entry.damage = DeflateDamage::Truncate;
        add("EncryptedDeflatedCutShort", entry);
        // The check byte is the time's high byte when the CRC follows the data.
        entry = BadEncrypted(0, Text(100000));
        entry.extraFlags = 0x8;
        entry.flippedByte = 99999;
        add("EncryptedWithDataDescriptorByteFlipped", entry);
        return all;
    }();
    return rows;
}

class DamagedDataTest : public testing::TestWithParam<std::tuple<DamageRow, const char*>> {
  protected:
    void SetUp() override {
        m_pool.Set("DUNMERE_EXTRACT_WORKERS", std::get<1>(GetParam()));
        const ZipEntry good = {.name = "good.txt", .data = "good", .method = 8};
        const ZipEntry late = {.name = "late.txt", .data = Text(50000), .method = 8};
        m_sandbox.WriteArchive({.entries = {good, std::get<0>(GetParam()).entry, late}});
        m_sandbox.Archive().SetPasswordProvider(&m_passwords);
    }

    void TearDown() override {
        // An encrypted entry's password is asked once, and not again after its data failed.
        EXPECT_EQ(m_passwords.asks, std::get<0>(GetParam()).entry.password ? 1 : 0);
    }

    ScopedEnv m_pool;
    ArchiveSandbox m_sandbox;
    archive_test::FixedPassword m_passwords{kPassword};
};

TEST_P(DamagedDataTest, ExtractEntryFailsAndLeavesNoFile) {
    EXPECT_EQ(m_sandbox.Archive().ExtractEntry("bad.txt"), 0);
    EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kRequestError}));
    EXPECT_TRUE(FilesIn(m_sandbox.OutputDir()).empty());
}

// View extracts over the entry's placeholder: after a failure the placeholder is as it was.
TEST_P(DamagedDataTest, ExtractEntryOverItsPlaceholderLeavesThePlaceholder) {
    test_support::WriteBytes(m_sandbox.OutputDir() / "bad.txt", "");
    EXPECT_EQ(m_sandbox.Archive().ExtractEntry("bad.txt"), 0);
    EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kRequestError}));
    EXPECT_EQ(FilesIn(m_sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"bad.txt", ""}}));
}

TEST_P(DamagedDataTest, ExtractEntriesFailsOnlyTheDamagedName) {
    const std::vector<const char*> names = {"good.txt", "bad.txt", "late.txt"};
    EXPECT_EQ(m_sandbox.Archive().ExtractEntries(names), 2);
    EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kRequestError}));
    const auto files = FilesIn(m_sandbox.OutputDir());
    EXPECT_EQ(files.count("bad.txt"), 0u);
    EXPECT_EQ(files.count("good.txt") ? files.at("good.txt") : "", "good");
    EXPECT_EQ(files.count("late.txt") ? files.at("late.txt").size() : 0u, 50000u);
}

// Extract all stops at the damaged entry as at any failing one: the files before it stay.
TEST_P(DamagedDataTest, ExtractAllStopsAtTheDamagedEntry) {
    EXPECT_EQ(m_sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(m_sandbox.Messages(), (std::vector<RecordedMessage>{kReadingZip, kUnzipError}));
    EXPECT_EQ(FilesIn(m_sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"good.txt", "good"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedDataTest, testing::Combine(testing::ValuesIn(Rows()), testing::Values("1", "8")),
    [](const testing::TestParamInfo<std::tuple<DamageRow, const char*>>& info) {
        return std::string(std::get<0>(info.param).name) + "_workers" + std::get<1>(info.param);
    });

// The same check passes intact data of every size the copy meets: none, one step, many.
TEST(IntactData, ExtractsWhole) {
    for (const std::size_t size : {0u, 1u, 16384u, 16385u, 300000u}) {
        for (const std::uint16_t method : {0, 8}) {
            SCOPED_TRACE(std::to_string(size) + " bytes, method " + std::to_string(method));
            ArchiveSandbox sandbox;
            sandbox.WriteArchive(
                {.entries = {{.name = "a.txt", .data = Text(size), .method = method}}});
            EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
            EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
            EXPECT_EQ(FilesIn(sandbox.OutputDir()),
                      (std::map<std::string, std::string>{{"a.txt", Text(size)}}));
        }
    }
}

}  // namespace
