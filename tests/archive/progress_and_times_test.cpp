// What the extraction tells its progress observer, what a stop asked for leaves behind, and the
// modification times that extracted files get from their entries.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/progress_observer.h"
#include "platform/code_pages.h"
#include "platform/settings.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/utc_time.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::FilesIn;
using test_support::DosDate;
using test_support::DosTime;
using test_support::PrintTo;
using test_support::ZipEntry;

// Records what it is told and asks to stop once `stopAfter` bytes of an entry named `stopIn`
// are done.
class RecordingObserver final : public archive::ProgressObserver {
  public:
    void EntryStarted(const archive::ShownName& name, std::uint64_t size) override {
        events.push_back("start " + name.bytes + " " + std::to_string(size));
        current = name.bytes;
        codePages.push_back(name.codePage);
        last = 0;
    }
    bool EntryProgress(std::uint64_t done) override {
        EXPECT_GT(done, last) << "bytes done only grow";
        last = done;
        ++steps;
        return !(current == stopIn && done >= stopAfter);
    }
    void EntryEnded() override { events.push_back("end " + current + " " + std::to_string(last)); }

    std::string stopIn;
    std::uint64_t stopAfter = 0;
    std::vector<std::string> events;
    std::vector<std::uint32_t> codePages;  // of each entry's name, as EntryStarted heard it
    std::string current;
    std::uint64_t last = 0;
    int steps = 0;
};

std::string Bytes(std::size_t size, char seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(seed + (i * 7) % 23 + (i / 4096) % 5);
    }
    return data;
}

const std::string kSmall = Bytes(1000, 'a');
const std::string kLarge = Bytes(1 << 20, 'b');

struct StopRow {
    const char* name;
    std::uint16_t method;
};

class ProgressStopTest : public testing::TestWithParam<StopRow> {};

// A stop in the middle of the second entry: the first stays, the second's partly written file
// goes, the third is never started, and nobody sees a box.
TEST_P(ProgressStopTest, ExtractAllStopsAfterTheStepAndDeletesThePartlyWrittenFile) {
    ArchiveSandbox sandbox;
    const std::uint16_t method = GetParam().method;
    sandbox.WriteArchive({.entries = {{.name = "a.txt", .data = kSmall, .method = method},
                                      {.name = "dir/big.bin", .data = kLarge, .method = method},
                                      {.name = "c.txt", .data = kSmall, .method = method}}});
    RecordingObserver observer;
    observer.stopIn = "big.bin";
    observer.stopAfter = 100000;
    sandbox.Archive().SetProgressObserver(&observer);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector<test_support::RecordedMessage>{});
    EXPECT_EQ(FilesIn(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"a.txt", kSmall}}));
    ASSERT_EQ(observer.events.size(), 4u);
    EXPECT_EQ(observer.events[0], "start a.txt 1000");
    EXPECT_EQ(observer.events[1], "end a.txt 1000");
    EXPECT_EQ(observer.events[2], "start big.bin 1048576");
    // Stopped within one step (16 KiB; ISA-L's pieces are 256 KiB) of where it asked.
    EXPECT_LT(observer.last, observer.stopAfter + 256 * 1024);
    EXPECT_LT(observer.last, kLarge.size());
}

TEST_P(ProgressStopTest, ExtractEntryStoppedShowsNoBoxAndLeavesNoFile) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "big.bin", .data = kLarge, .method = GetParam().method}}});
    RecordingObserver observer;
    observer.stopIn = "BIG.BIN";
    observer.stopAfter = 1;
    sandbox.Archive().SetProgressObserver(&observer);

    EXPECT_EQ(sandbox.Archive().ExtractEntry("BIG.BIN"), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector<test_support::RecordedMessage>{});
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
}

// Without a stop every step is reported, up to the entry's size.
TEST_P(ProgressStopTest, ReportsEveryEntryToItsEnd) {
    ArchiveSandbox sandbox;
    const std::uint16_t method = GetParam().method;
    sandbox.WriteArchive({.entries = {{.name = "big.bin", .data = kLarge, .method = method},
                                      {.name = "empty.txt", .data = "", .method = method}}});
    RecordingObserver observer;
    sandbox.Archive().SetProgressObserver(&observer);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"start big.bin 1048576", "end big.bin 1048576",
                                        "start empty.txt 0", "end empty.txt 0"}));
    EXPECT_EQ(FilesIn(sandbox.OutputDir()).at("big.bin"), kLarge);
}

// Each entry is named in the code page of its own name, as its row shows it: a name flagged UTF-8
// in UTF-8, the others in the names' code page.
TEST(ProgressNames, EachEntryIsNamedInItsOwnCodePage) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "\xD6\xD0\xCE\xC4.bin", .data = kSmall},  // 中文.bin in GBK
                     {.name = "\xF0\x9F\x98\x80.bin", .data = kSmall, .extraFlags = 0x0800}}});
    RecordingObserver observer;
    sandbox.Archive().SetProgressObserver(&observer);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 1);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{
                  "start \xD6\xD0\xCE\xC4.bin 1000", "end \xD6\xD0\xCE\xC4.bin 1000",
                  "start \xF0\x9F\x98\x80.bin 1000", "end \xF0\x9F\x98\x80.bin 1000"}));
    EXPECT_EQ(observer.codePages,
              (std::vector<std::uint32_t>{platform::AnsiCodePage(), platform::kUtf8CodePage}));
}

INSTANTIATE_TEST_SUITE_P(Methods, ProgressStopTest,
                         testing::Values(StopRow{"Stored", 0}, StopRow{"Deflated", 8}),
                         test_support::RowName());

// An encrypted entry reports its decrypted bytes and stops like any other.
TEST(ProgressStop, EncryptedEntryStopsWithoutAsking) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "big.bin", .data = kLarge, .method = 8, .password = "pw"}}});
    class OnePassword final : public archive::PasswordProvider {
      public:
        std::optional<std::vector<std::string>> AskPassword(const archive::ShownName&,
                                                            bool) override {
            ++asks;
            return std::vector<std::string>{"pw"};
        }
        int asks = 0;
    } passwords;
    RecordingObserver observer;
    observer.stopIn = "big.bin";
    observer.stopAfter = 50000;
    sandbox.Archive().SetPasswordProvider(&passwords);
    sandbox.Archive().SetProgressObserver(&observer);

    EXPECT_EQ(sandbox.Archive().ExtractAll(), 0);
    EXPECT_EQ(passwords.asks, 1) << "a stop is no wrong password";
    EXPECT_EQ(sandbox.Messages(), std::vector<test_support::RecordedMessage>{});
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
}

// Sets the time zone for the life of the object and makes the C library read it, both ways.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) : m_env("TZ", zone) { tzset(); }

  private:
    struct Resync {
        ~Resync() { tzset(); }
    } m_resync;  // destroyed last, after the old TZ is back
    test_support::ScopedEnv m_env;
};

struct TimeRow {
    const char* name;
    const char* zone;  // TZ
    std::uint16_t date;
    std::uint16_t time;
    // The expected modification time, or none: the time of extraction.
    std::optional<std::time_t> modified;
};

using test_support::UtcTime;

class ExtractedTimeTest : public testing::TestWithParam<TimeRow> {};

TEST_P(ExtractedTimeTest, FileGetsTheEntrysTimeReadAsLocalTime) {
    const TimeRow& row = GetParam();
    const ScopedZone zone(row.zone);
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "a.txt", .data = "a", .dosDate = row.date, .dosTime = row.time},
                     {.name = "b.txt",
                      .data = "b",
                      .method = 8,
                      .dosDate = row.date,
                      .dosTime = row.time}}});
    const std::time_t before = std::time(nullptr);

    ASSERT_EQ(sandbox.Archive().ExtractAll(), 1);
    ASSERT_EQ(sandbox.Archive().ExtractEntry("b.txt"), 1);
    for (const char* name : {"a.txt", "b.txt"}) {
        struct stat info {};
        ASSERT_EQ(::stat((sandbox.OutputDir() / name).c_str(), &info), 0);
        if (row.modified) {
            EXPECT_EQ(info.st_mtime, *row.modified) << name;
        } else {
            EXPECT_GE(info.st_mtime, before) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExtractedTimeTest,
    testing::Values(
        TimeRow{"Utc", "UTC0", DosDate(2002, 4, 15), DosTime(13, 26, 36),
                UtcTime(2002, 4, 15, 13, 26, 36)},
        // Stored as local time: eight hours east of UTC, 13:26 there is 05:26 UTC.
        TimeRow{"EightHoursEast", "CST-8", DosDate(2002, 4, 15), DosTime(13, 26, 36),
                UtcTime(2002, 4, 15, 5, 26, 36)},
        TimeRow{"NewYearsEveAcrossTheDateLine", "CST-8", DosDate(2000, 1, 1), DosTime(3, 0, 0),
                UtcTime(1999, 12, 31, 19, 0, 0)},
        TimeRow{"EarliestDosTime", "UTC0", DosDate(1980, 1, 1), DosTime(0, 0, 0),
                UtcTime(1980, 1, 1, 0, 0, 0)},
        // No such time: the file keeps the time it was written at.
        TimeRow{"MonthZero", "UTC0", 0, 0, std::nullopt},
        TimeRow{"FebruaryThirtieth", "UTC0", DosDate(2001, 2, 30), DosTime(1, 0, 0), std::nullopt},
        TimeRow{"HourTwentyFive", "UTC0", DosDate(2001, 2, 3), DosTime(25, 0, 0), std::nullopt}),
    test_support::RowName());

// Placeholders are not extracted files: they keep the time they were made at.
TEST(ExtractedTime, PlaceholdersKeepTheirTimeOfCreation) {
    const ScopedZone zone("UTC0");
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {{.name = "a.txt", .data = "a", .dosDate = DosDate(1990, 1, 1)}}});
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(sandbox.Archive().CreatePlaceholders(), 1);
    struct stat info {};
    ASSERT_EQ(::stat((sandbox.OutputDir() / "a.txt").c_str(), &info), 0);
    EXPECT_GE(info.st_mtime, before);
}

}  // namespace
