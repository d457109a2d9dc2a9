// Damaged entry data is not reported: extraction keeps what was inflated before the damage and
// counts as success, for one entry and for all.

#include <gtest/gtest.h>

#include <string>

#include "tests/archive/archive_test_helpers.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::DeflateDamage;
using test_support::RecordedMessage;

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

class DamagedDataTest : public testing::TestWithParam<DeflateDamage> {};

TEST_P(DamagedDataTest, ExtractEntryKeepsThePartBeforeTheDamage) {
    const std::string data = Text(100000);
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "bad.txt", .data = data, .method = 8, .damage = GetParam()}}});
    EXPECT_EQ(sandbox.Archive().ExtractEntry("bad.txt"), 1);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    const auto files = FilesIn(sandbox.OutputDir());
    // Stops the test here if the file is missing, since at() below would throw.
    ASSERT_EQ(files.count("bad.txt"), 1u);
    const std::string& written = files.at("bad.txt");
    // Shows that the damage took effect: a full-length file would also pass the prefix check
    // below. An empty file passes both checks.
    EXPECT_LT(written.size(), data.size());
    EXPECT_EQ(written, data.substr(0, written.size()));
}

TEST_P(DamagedDataTest, ExtractAllGoesOnAfterTheDamagedEntry) {
    ArchiveSandbox sandbox;
    // The damaged entry comes first, so good.txt can appear only if the loop continues past it.
    sandbox.WriteArchive(
        {.entries = {{.name = "bad.txt", .data = Text(100000), .method = 8, .damage = GetParam()},
                     {.name = "good.txt", .data = "good", .method = 8}}});
    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    const auto files = FilesIn(sandbox.OutputDir());
    EXPECT_EQ(files.count("bad.txt"), 1u);
    // A missing good.txt compares as "" and fails the check instead of throwing.
    EXPECT_EQ(files.count("good.txt") ? files.at("good.txt") : "", "good");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDataTest,
                         testing::Values(DeflateDamage::Corrupt, DeflateDamage::Truncate),
                         [](const auto& info) {
                             // Any value other than Corrupt is named CutShort, so a third
                             // DeflateDamage value needs its own name here; test names in a suite
                             // must be unique.
                             return info.param == DeflateDamage::Corrupt ? "InvalidBlock"
                                                                         : "CutShort";
                         });

TEST(DamagedData, CrcMismatchIsNotReported) {
    ArchiveSandbox sandbox;
    // The CRC is recorded for "abcdef" before the byte changes. Offset 30 + 5 = 35 is the 'a', and
    // overwriting it leaves the sizes valid, so only the checksum disagrees.
    std::string bytes = test_support::BuildZip({.entries = {{.name = "a.txt", .data = "abcdef"}}});
    // The stored data follows the 30-byte local header and the 5-byte name.
    bytes[35] = 'X';
    sandbox.WriteArchiveBytes(bytes);
    EXPECT_EQ(sandbox.Archive().ExtractEntry("a.txt"), 1);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
    EXPECT_EQ(FilesIn(sandbox.OutputDir()).at("a.txt"), "Xbcdef");
}

}  // namespace
