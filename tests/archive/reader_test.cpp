// The reader layer: which files open, by their wide device path, and what reading an entry's
// data gives for stored, deflated, damaged and unsupported entries.

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/zip_handle.h"
#include "platform/device_path.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::DeflateDamage;
using test_support::TempDir;
using test_support::ZipArchive;

std::u16string Device(const std::filesystem::path& host) {
    return platform::DevicePathFromHost(host.string());
}

ZipArchive OneEntry(std::string name = "a.txt") {
    return {.entries = {{.name = std::move(name), .data = "content"}}};
}

// Both lookups use the same directory, so the second one can fail only because b.zip does not
// exist in it.
TEST(OpenZip, OpensTheFileItsDevicePathNames) {
    TempDir dir;
    test_support::WriteZip(dir.Path(), "a.zip", OneEntry());
    EXPECT_TRUE(archive::OpenZip(dir.DevicePath("a.zip").c_str()));
    EXPECT_FALSE(archive::OpenZip(dir.DevicePath("b.zip").c_str()));
}

// Names outside ASCII reach the file system unchanged: UTF-8 host names, and host names that
// are not UTF-8 at all (their bytes travel as escapes in the device path).
TEST(OpenZip, NonAsciiNamesAreNotSqueezedThroughACodePage) {
    TempDir dir;
    const std::string utf8Name = "\xe4\xb8\xad\xe6\x96\x87.zip";  // two Han characters
    const std::string rawName = "\xd6\xd0\xce\xc4.zip";           // the same in GBK bytes
    // Each archive holds a differently named entry, so the entry name read back later proves which
    // of the two files was opened.
    test_support::WriteZip(dir.Path(), utf8Name, OneEntry("utf8.txt"));
    test_support::WriteZip(dir.Path(), rawName, OneEntry("raw.txt"));

    const std::u16string utf8Path = Device(dir / utf8Name);
    // The six UTF-8 bytes must arrive as two UTF-16 units. Only this path is checked for its text;
    // the raw name is checked by opening it.
    EXPECT_NE(utf8Path.find(u"\u4e2d\u6587.zip"), std::u16string::npos);
    for (const auto& [path, entry] :
         {std::pair{utf8Path, "utf8.txt"}, std::pair{Device(dir / rawName), "raw.txt"}}) {
        const archive::ZipHandle zip = archive::OpenZip(path.c_str());
        ASSERT_TRUE(zip) << entry;
        archive::EntryNameBuffer name{};
        archive::ReadCurrentEntryName(zip.get(), name);
        EXPECT_STREQ(name.data(), entry);
    }
}

TEST(OpenZip, RefusesWhatIsNoArchiveFile) {
    TempDir dir;
    // A folder with an archive's name shows that the extension alone is not enough to open
    // something.
    std::filesystem::create_directory(dir / "folder.zip");
    // An empty layout gives nothing but an end record, which then starts at offset 0 of the file.
    // The next test puts five bytes in front of the same record and that file does open.
    test_support::WriteBytes(dir / "endrecord.zip", test_support::BuildZip({}));
    EXPECT_FALSE(archive::OpenZip(u""));
    EXPECT_FALSE(archive::OpenZip(nullptr));
    EXPECT_FALSE(archive::OpenZip(dir.DevicePath("folder.zip").c_str()));
    // Called without a name, DevicePath gives the temporary directory itself.
    EXPECT_FALSE(archive::OpenZip(dir.DevicePath().c_str()));
    EXPECT_FALSE(archive::OpenZip(dir.DevicePath("endrecord.zip").c_str()));
}

TEST(OpenZip, NoEntriesAfterOtherBytesOpensButHasNoFirstEntry) {
    TempDir dir;
    test_support::WriteZip(dir.Path(), "a.zip", {.prefix = "12345"});
    const archive::ZipHandle zip = archive::OpenZip(dir.DevicePath("a.zip").c_str());
    ASSERT_TRUE(zip);
    // The handle is valid although there is no entry to stand on. Callers that go on to read an
    // entry need OpenZipAtFirstEntry, which turns this case into an empty handle.
    EXPECT_NE(unzGoToFirstFile(zip.get()), UNZ_OK);
    EXPECT_FALSE(archive::OpenZipAtFirstEntry(dir.DevicePath("a.zip").c_str()));
}

// Reads the first entry's data the way extraction does: 16,384-byte steps until a result of 0
// or less. Returns the data and the last result.
struct ReadOutcome {
    // Result of OpenCurrentEntry. Any value but UNZ_OK means that nothing was read and the fields
    // below keep their defaults.
    int open = UNZ_OK;
    std::string data;
    // Result of the final read: 0 at the end of the data, negative on an error. A positive value
    // is left only when the step bound was reached.
    int last = 0;
    // Result of unzCloseCurrentFile, which is where a CRC mismatch is reported.
    int close = UNZ_OK;
    // Reads that returned data. The final read of 0 or less leaves the loop before the increment
    // and is not counted, so 100,000 bytes need at least 7 steps.
    int steps = 0;
};

ReadOutcome ReadFirstEntry(const ZipArchive& layout) {
    TempDir dir;
    test_support::WriteZip(dir.Path(), "a.zip", layout);
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(dir.DevicePath("a.zip").c_str());
    ReadOutcome outcome;
    if (!zip) {
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // The failure is recorded by hand instead, because the returned outcome still has open at
        // UNZ_OK and would look like a success.
        ADD_FAILURE() << "archive did not open";
        return outcome;
    }
    outcome.open = archive::OpenCurrentEntry(zip.get());
    if (outcome.open != UNZ_OK) {
        return outcome;
    }
    std::vector<char> buffer(16384);
    // Bounded, so a reader that loops without progress fails the test instead of hanging it.
    for (; outcome.steps < 1000; ++outcome.steps) {
        // Even an entry that really had the 5,000,000 bytes stated in one test would need only 306
        // full reads, well below the bound of 1000.
        outcome.last = unzReadCurrentFile(zip.get(), buffer.data(), 16384);
        if (outcome.last <= 0) {
            break;
        }
        outcome.data.append(buffer.data(), static_cast<std::size_t>(outcome.last));
    }
    outcome.close = unzCloseCurrentFile(zip.get());
    return outcome;
}

// Every line carries its own number, so a lost, repeated or shifted piece shows up when the data
// is compared with a prefix. The final resize cuts the last line to give exactly the requested
// size.
std::string Text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "line " + std::to_string(i) + " of some text to deflate\n";
    }
    text.resize(size);
    return text;
}

TEST(EntryData, StoredEmptyEntryReadsZeroAtOnce) {
    const ReadOutcome read = ReadFirstEntry({.entries = {{.name = "e", .data = ""}}});
    EXPECT_EQ(read.last, 0);
    // Zero steps means that the very first read returned 0.
    EXPECT_EQ(read.steps, 0);
    EXPECT_EQ(read.close, UNZ_OK);
}

TEST(EntryData, DeflatedEntryInflatesWhole) {
    const std::string data = Text(100000);
    const ReadOutcome read =
        ReadFirstEntry({.entries = {{.name = "t", .data = data, .method = 8}}});
    EXPECT_EQ(read.last, 0);
    EXPECT_EQ(read.data, data);
    EXPECT_EQ(read.close, UNZ_OK);
}

TEST(EntryData, StoredStatedSizeLargerEndsWithTheStoredData) {
    const ReadOutcome read = ReadFirstEntry(
        {.entries = {{.name = "s", .data = "hello", .statedUncompressedSize = 1000000}}});
    // The header promises 1,000,000 bytes but only 5 are stored. Either 0 or an error may end the
    // reading; what counts is that no bytes beyond "hello" are handed out and that it ends within
    // a few reads.
    EXPECT_LE(read.last, 0);
    EXPECT_EQ(read.data, "hello");
    EXPECT_LT(read.steps, 3);
}

TEST(EntryData, DeflatedStatedSizeLargerEndsAtTheStreamEnd) {
    const std::string data = Text(20000);
    const ReadOutcome read = ReadFirstEntry(
        {.entries = {
             {.name = "d", .data = data, .method = 8, .statedUncompressedSize = 5000000},
         }});
    // The end of the deflate stream decides, not the 5,000,000 stated bytes. Here too an error is
    // accepted as the last result, as long as the 20,000 real bytes came first.
    EXPECT_LE(read.last, 0);
    EXPECT_EQ(read.data, data);
}

TEST(EntryData, TruncatedDeflateEndsNegativeWithoutCrcError) {
    const std::string data = Text(100000);
    const ReadOutcome read = ReadFirstEntry(
        {.entries = {
             {.name = "t", .data = data, .method = 8, .damage = DeflateDamage::Truncate},
         }});
    EXPECT_LT(read.last, 0);
    EXPECT_LT(read.data.size(), data.size());
    // What was delivered before the error must be an exact prefix of the original.
    EXPECT_EQ(read.data, data.substr(0, read.data.size()));
    // The CRC is compared on closing only when all of the entry's bytes were read. A truncated
    // entry stops earlier, so closing succeeds and the negative read is the only sign of the
    // damage.
    EXPECT_EQ(read.close, UNZ_OK);
}

TEST(EntryData, DamagedDeflateEndsNegativeAfterTheGoodPart) {
    const std::string data = Text(100000);
    const ReadOutcome read = ReadFirstEntry(
        {.entries = {
             {.name = "t", .data = data, .method = 8, .damage = DeflateDamage::Corrupt},
         }});
    EXPECT_LT(read.last, 0);
    // Some data must come out before the damage is met, but at most half, here 50,000 bytes.
    EXPECT_GT(read.data.size(), 0u);
    EXPECT_LE(read.data.size(), data.size() / 2);
    EXPECT_EQ(read.data, data.substr(0, read.data.size()));
}

// The parameter is the compression method number written into the entry; the tested values are
// neither 0 (stored) nor 8 (deflated).
class UnsupportedMethodTest : public testing::TestWithParam<std::uint16_t> {};

TEST_P(UnsupportedMethodTest, EntryDoesNotOpen) {
    // The data is the same for each value, so only the method number differs between the rows.
    const ReadOutcome read =
        ReadFirstEntry({.entries = {{.name = "m", .data = "BZh91AY&SY", .method = GetParam()}}});
    EXPECT_EQ(read.open, UNZ_BADZIPFILE);
}

INSTANTIATE_TEST_SUITE_P(Methods, UnsupportedMethodTest, testing::Values(1, 9, 12, 14, 93, 99),
                         [](const auto& info) { return "Method" + std::to_string(info.param); });

TEST(EntryName, NamesAreReadWholeAndTerminated) {
    // The lengths surround 259 and 260 and end at 65,535, the largest value that the 16-bit name
    // length of a ZIP header can hold. EntryNameBuffer must have room for that and a terminator.
    for (const std::size_t length : {258u, 259u, 260u, 300u, 1000u, 65535u}) {
        const std::string stored(length, 'n');
        TempDir dir;
        test_support::WriteZip(dir.Path(), "a.zip", {.entries = {{.name = stored, .data = "x"}}});
        const archive::ZipHandle zip =
            archive::OpenZipAtFirstEntry(dir.DevicePath("a.zip").c_str());
        ASSERT_TRUE(zip);
        auto name = std::make_unique<archive::EntryNameBuffer>();
        // With no zero byte left in the buffer, the comparison below succeeds only if
        // ReadCurrentEntryName writes the terminator itself.
        name->fill('#');
        archive::ReadCurrentEntryName(zip.get(), *name);
        EXPECT_EQ(std::string(name->data()), stored) << length;
    }
}

}  // namespace
