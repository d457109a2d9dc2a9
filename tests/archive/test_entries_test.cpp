// Test over the entries of an archive: every file entry is read to its end and checked against
// its stated size and CRC-32; damaged, unreadable and uncheckable entries are named in archive
// order, folders are not counted, nothing is written, and an encrypted entry's password is asked
// once for the whole test.

#include "archive/test_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "archive/password_provider.h"
#include "archive/progress_observer.h"
#include "platform/settings.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::DeflateDamage;
using test_support::PrintTo;
using test_support::ZipArchive;
using test_support::ZipEntry;

// Builds an archive for each case, writes it into a sandbox, runs TestAll on it and compares the
// returned report with what the case expects. TestRows makes the intact and damaged archives for
// one parameterized test, kPasswordRows drives a second one over encrypted entries, and the single
// tests cover an archive that does not open, a missing password provider and a stop. A provider or
// observer is set on the archive before TestAll runs. Each case has a sandbox of its own, so no
// archive or message passes from one case to the next.
const std::string kText(100000, 'x');

// The damaged entries' names, all of this file's archives being in the ANSI code page.
std::vector<std::string> DamagedNames(const archive::TestReport& report) {
    // Keeps the report's order, so that comparing the result with a row also checks the order of
    // the names. A name in another code page fails the test but is still collected.
    std::vector<std::string> names;
    for (const archive::ShownName& name : report.damaged) {
        EXPECT_EQ(name.codePage, platform::AnsiCodePage()) << name.bytes;
        names.push_back(name.bytes);
    }
    return names;
}

// Rows also use this for folders, by giving a name that ends in a slash.
ZipEntry Stored(std::string name, std::string data = "stored text") {
    return {.name = std::move(name), .data = std::move(data)};
}

ZipEntry Deflated(std::string name, std::string data = kText) {
    return {.name = std::move(name), .data = std::move(data), .method = 8};
}

struct TestRow {
    const char* name;
    std::vector<ZipEntry> entries;
    // Counts the damaged and uncheckable file entries too, but no folders.
    std::uint32_t tested;
    std::vector<std::string> damaged;
    // Bytes of stored data whose first byte is changed in the written archive, so that the data
    // no longer comes to its CRC-32 while its size stays right.
    std::string changedData = {};
};

// The data is found by its plain bytes, so the entry must be stored and its text must not occur
// earlier in the archive. Flipping one bit, as in 'c' to 'C' for "checked text", keeps the length,
// so the offsets in the headers still hold. Empty data leaves the archive as it is.
std::string WithFirstByteOfChanged(std::string bytes, const std::string& data) {
    if (!data.empty()) {
        const std::size_t at = bytes.find(data);
        EXPECT_NE(at, std::string::npos);
        // The expectation above does not end the function, so npos must be kept from being used as
        // an index.
        if (at != std::string::npos) {
            bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        }
    }
    return bytes;
}

std::vector<TestRow> TestRows() {
    std::vector<TestRow> rows;
    rows.push_back({"intact_stored_and_deflated",
                    {Stored("a.txt"), Stored("docs/"), Deflated("docs/b.txt")},
                    2,
                    {}});
    // A damaged entry is named as its row is: the later of two entries of one base name by its
    // numbered name.
    {
        ZipEntry cut = Deflated("src/README.md");
        cut.damage = DeflateDamage::Truncate;
        rows.push_back({"damaged_entry_sharing_a_base_name_by_its_row_name",
                        {Stored("docs/README.md"), cut},
                        2,
                        {"README (2).md"}});
    }
    rows.push_back({"wrong_crc_stored",
                    {Stored("a.txt"), Stored("crc.txt", "checked text"), Stored("z.txt")},
                    3,
                    {"crc.txt"},
                    "checked text"});
    {
        // Both stated sizes are 10, so they agree with each other as a stored entry's sizes do,
        // and only the 100000 bytes of data contradict them.
        ZipEntry bad = Stored("bad.txt", kText);
        bad.statedUncompressedSize = 10;
        bad.statedCompressedSize = 10;
        rows.push_back({"stated_size_short_of_the_data", {Stored("a.txt"), bad}, 2, {"bad.txt"}});
    }
    {
        // An intact entry stands between the two damaged ones, which shows that the test goes on
        // after a failure and names only the bad ones.
        ZipEntry corrupt = Deflated("corrupt.bin");
        corrupt.damage = DeflateDamage::Corrupt;
        ZipEntry truncated = Deflated("truncated.bin");
        truncated.damage = DeflateDamage::Truncate;
        rows.push_back({"damaged_deflate_streams",
                        {corrupt, Stored("fine.txt"), truncated},
                        3,
                        {"corrupt.bin", "truncated.bin"}});
    }
    {
        // The deflate stream itself is whole: it ends after 100000 bytes where the header states
        // 100005, so only the size check can fail.
        ZipEntry bigger = Deflated("long.bin");
        bigger.statedUncompressedSize = static_cast<std::uint32_t>(kText.size() + 5);
        rows.push_back({"stated_size_past_the_data", {bigger}, 1, {"long.bin"}});
    }
    {
        // The entry after it is counted as well, so a method that cannot be read does not end the
        // test.
        ZipEntry shrunk = Stored("shrunk.txt");
        shrunk.method = 12;
        rows.push_back({"unknown_method", {shrunk, Stored("after.txt")}, 2, {"shrunk.txt"}});
    }
    {
        // An entry that cannot be checked is counted as tested and listed with the damaged ones,
        // so that it does not pass for intact.
        ZipEntry aes = Stored("aes.txt");
        aes.method = 99;
        aes.extraFlags = 1;
        aes.extraField = test_support::AesExtraField(0);
        rows.push_back({"strong_encryption_cannot_be_checked", {aes}, 1, {"aes.txt"}});
    }
    rows.push_back({"only_folders", {Stored("a/"), Stored("a/b/")}, 0, {}});
    return rows;
}

class TestEntriesTest : public testing::TestWithParam<TestRow> {};

TEST_P(TestEntriesTest, NamesTheDamagedEntries) {
    ArchiveSandbox sandbox;
    // The byte is changed after BuildZip has written the headers, so the recorded CRC-32 is still
    // that of the unchanged data.
    sandbox.WriteArchiveBytes(WithFirstByteOfChanged(
        test_support::BuildZip({.entries = GetParam().entries}), GetParam().changedData));

    const archive::TestReport report = sandbox.Archive().TestAll();

    EXPECT_TRUE(report.opened);
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(report.tested, GetParam().tested);
    EXPECT_EQ(DamagedNames(report), GetParam().damaged);
    // A test writes nothing and shows no box of its own.
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
    EXPECT_TRUE(sandbox.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, TestEntriesTest, testing::ValuesIn(TestRows()),
                         test_support::RowName());

TEST(TestEntriesOpen, AnArchiveThatDoesNotOpenShowsItsBox) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchiveBytes("not an archive at all");

    const archive::TestReport report = sandbox.Archive().TestAll();

    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.tested, 0u);
    EXPECT_EQ(sandbox.Messages(), std::vector{archive_test::kOpeningZip});
}

struct PasswordRow {
    const char* name;
    // No value stands for a user who declines to give a password.
    std::optional<std::string> answer;
    std::vector<std::string> damaged;
};

const PasswordRow kPasswordRows[] = {
    {"right_password", "s3cret", {}},
    {"wrong_password", "guess", {"one.txt", "two.bin"}},
    {"declined", std::nullopt, {"one.txt", "two.bin"}},
};

class TestEncryptedEntriesTest : public testing::TestWithParam<PasswordRow> {};

TEST_P(TestEncryptedEntriesTest, AsksOnceForTheWholeTest) {
    ArchiveSandbox sandbox;
    // Two encrypted entries with a plain one between them: a second question would show in the
    // count of asks, and the plain entry must never be listed.
    ZipEntry one = Stored("one.txt");
    one.password = "s3cret";
    ZipEntry two = Deflated("two.bin");
    two.password = "s3cret";
    sandbox.WriteArchive({.entries = {one, Stored("plain.txt"), two}});
    // The archive gets a pointer to this local, which has to live until TestAll has returned.
    archive_test::FixedPassword passwords(GetParam().answer);
    sandbox.Archive().SetPasswordProvider(&passwords);

    const archive::TestReport report = sandbox.Archive().TestAll();

    EXPECT_EQ(report.tested, 3u);
    EXPECT_EQ(DamagedNames(report), GetParam().damaged);
    EXPECT_EQ(passwords.asks, 1);
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Passwords, TestEncryptedEntriesTest, testing::ValuesIn(kPasswordRows),
                         test_support::RowName());

TEST(TestEncryptedEntriesWithoutProvider, AreNamedAsNotChecked) {
    ArchiveSandbox sandbox;
    ZipEntry one = Stored("one.txt");
    one.password = "s3cret";
    sandbox.WriteArchive({.entries = {one}});

    const archive::TestReport report = sandbox.Archive().TestAll();

    EXPECT_EQ(DamagedNames(report), std::vector<std::string>{"one.txt"});
}

// Stops at the first progress report.
class StoppingObserver final : public archive::ProgressObserver {
  public:
    void EntryStarted(const archive::ShownName& name, std::uint64_t) override {
        started.push_back(name.bytes);
    }
    // Returning false is what asks the running test to stop.
    bool EntryProgress(std::uint64_t) override { return false; }
    void EntryEnded() override { ++ended; }
    std::vector<std::string> started;
    int ended = 0;
};

TEST(TestEntriesProgress, AStopEndsTheTestAtOnce) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {Deflated("first.bin"), Deflated("second.bin")}});
    StoppingObserver observer;
    sandbox.Archive().SetProgressObserver(&observer);

    const archive::TestReport report = sandbox.Archive().TestAll();

    EXPECT_TRUE(report.cancelled);
    // An entry stopped midway is not counted as tested, yet its start is still matched by one
    // EntryEnded, and the second entry is never started.
    EXPECT_EQ(report.tested, 0u);
    EXPECT_EQ(observer.started, std::vector<std::string>{"first.bin"});
    EXPECT_EQ(observer.ended, 1);
}

}  // namespace
