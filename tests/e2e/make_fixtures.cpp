// Writes the fixture files of the end-to-end scripts into the folder named on the command line.
// Names and texts are byte escapes; the note beside each says what the bytes are.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/e2e/destination_fixtures.h"
#include "tests/e2e/fixture_entries.h"
#include "tests/e2e/name_fixtures.h"
#include "tests/e2e/viewer_fixtures.h"
#include "tests/support/host_files.h"
#include "tests/support/zip_writer.h"

namespace {

using e2e_fixtures::Stored;
using test_support::DosDate;
using test_support::DosTime;
using test_support::ZipArchive;
using test_support::ZipEntry;

// "中文.txt" in GBK and in Big5.
const std::string kGbkName = "\xD6\xD0\xCE\xC4.txt";
const std::string kBig5Name = "\xA4\xA4\xA4\xE5.txt";
// "这是简体中文。\n" in GBK, "這是繁體中文。\n" in Big5.
const std::string kGbkText = "\xD5\xE2\xCA\xC7\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xA1\xA3\n";
const std::string kBig5Text = "\xB3\x6F\xAC\x4F\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xA1\x43\n";

// The archive of the happy path: a folder entry, one base name in two folders, names in GBK
// and in Big5, a name whose letter case differs from the requests, and a GBK comment.
ZipArchive Happy() {
    ZipArchive archive;
    archive.entries = {
        Stored("docs/", "", DosDate(2002, 4, 15), DosTime(13, 26, 0)),
        // The two readme.txt texts differ in code page, so a transcript shows which one a
        // file holds.
        Stored("docs/readme.txt", kGbkText, DosDate(2002, 4, 15), DosTime(13, 26, 36)),
        Stored("old\\readme.txt", kBig5Text + kBig5Text, DosDate(1999, 12, 31),
               DosTime(23, 59, 58)),
        Stored(kGbkName, kGbkText, DosDate(2003, 1, 2), DosTime(8, 5, 4)),
        Stored(kBig5Name, kBig5Text, DosDate(2004, 2, 29), DosTime(0, 0, 0)),
        Stored("Notes.TXT", "notes\n", DosDate(2005, 6, 7), DosTime(12, 0, 10)),
    };
    // "中文注释" in GBK.
    archive.comment = "\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD";
    return archive;
}

ZipArchive Method12() {
    ZipArchive archive;
    ZipEntry shrunk = Stored("shrunk.txt", "shrunk data", DosDate(2002, 4, 15), DosTime(1, 2, 4));
    shrunk.method = 12;
    archive.entries = {shrunk,
                       Stored("after.txt", "after\n", DosDate(2002, 4, 15), DosTime(1, 2, 4))};
    return archive;
}

// Text that deflates, long enough to take many copy steps.
std::string Words(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i * 7919) + " words, ";
    }
    text.resize(size);
    return text;
}

// Damaged entries between two intact ones: a stored and a deflated entry whose CRC-32 is wrong,
// an entry whose record states 10 of its 100,000 bytes, a deflate stream cut in half.
ZipArchive Damaged() {
    ZipArchive archive;
    ZipEntry crcStored = Stored("crc_stored.txt", Words(100000), DosDate(2002, 4, 15), 0);
    crcStored.statedCrc = 0x12345678;
    ZipEntry crcDeflated = crcStored;
    crcDeflated.name = "crc_deflated.txt";
    crcDeflated.data = Words(200000);
    crcDeflated.method = 8;
    ZipEntry shortSize = Stored("short_size.txt", Words(100000), DosDate(2002, 4, 15), 0);
    shortSize.statedUncompressedSize = 10;
    shortSize.statedCompressedSize = 10;
    ZipEntry cut = Stored("cut.txt", Words(100000), DosDate(2002, 4, 15), 0);
    cut.method = 8;
    cut.damage = test_support::DeflateDamage::Truncate;
    archive.entries = {Stored("good.txt", "good\n", DosDate(2002, 4, 15), 0),
                       crcStored,
                       crcDeflated,
                       shortSize,
                       cut,
                       Stored("late.txt", "late\n", DosDate(2002, 4, 15), 0)};
    return archive;
}

// 4,000 central records over the data of one entry of a mebibyte of zeros: about 225 KB that
// would write 4 GiB.
ZipArchive Bomb() {
    ZipArchive archive;
    archive.entries.push_back(
        Stored("zero0000.bin", std::string(1 << 20, '\0'), DosDate(2002, 4, 15), 0));
    archive.entries.back().method = 8;
    for (int i = 1; i < 4000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "zero%04d.bin", i);
        archive.entries.push_back({.name = name, .sharesDataOf = std::size_t{0}});
    }
    return archive;
}

// The same with every record's offset held only in a ZIP64 extra field, as archivers write
// them past 4 GiB.
ZipArchive Zip64Bomb() {
    ZipArchive archive = Bomb();
    for (auto& entry : archive.entries) {
        entry.zip64 = test_support::Zip64Fields::Offset;
    }
    return archive;
}

// Entries whose sizes or offsets only ZIP64 extra fields hold, as writers past 4 GiB and
// streaming writers leave them: stored, deflated with its sizes in the local header, streamed
// with a data descriptor of 8-byte sizes; and last one whose CRC-32 is wrong.
ZipArchive Zip64Entries() {
    using test_support::Zip64Fields;
    ZipEntry stored =
        Stored("stored64.txt", "stored, its sizes in ZIP64 fields\n", DosDate(2012, 8, 10), 0);
    stored.zip64 = Zip64Fields::SizesAndOffset;
    ZipEntry deflated = Stored("deflated64.txt", Words(100000), DosDate(2012, 8, 10), 0);
    deflated.method = 8;
    deflated.zip64 = Zip64Fields::Sizes;
    ZipEntry streamed = Stored("streamed64.txt", Words(50000), DosDate(2012, 8, 10), 0);
    streamed.method = 8;
    streamed.zip64 = Zip64Fields::SizesAndOffset;
    streamed.dataDescriptor = true;
    ZipEntry damaged = Stored("crc64.txt", Words(20000), DosDate(2012, 8, 10), 0);
    damaged.zip64 = Zip64Fields::SizesAndOffset;
    damaged.statedCrc = 0x12345678;
    ZipArchive archive;
    archive.entries = {stored, deflated, streamed, damaged};
    return archive;
}

ZipArchive EmptyWithPrefix() {
    ZipArchive archive;
    archive.prefix = "bytes in front of the end record\n";
    return archive;
}

void WriteTexts(const std::filesystem::path& dir) {
    test_support::WriteBytes(dir / "gbk.txt", e2e_fixtures::kGbkSample);
    test_support::WriteBytes(dir / "big5.txt", e2e_fixtures::kBig5Sample);
    test_support::WriteBytes(dir / "ascii.txt", "plain text\n");
    test_support::WriteBytes(dir / "nul.txt", e2e_fixtures::kNulCutText);
    test_support::WriteBytes(dir / "empty.txt", "");
    // 999 ASCII bytes, then the GBK pair D6 D0 across the 1000-byte limit, then Big5 pairs that
    // would outvote it if the scan went on.
    test_support::WriteBytes(
        dir / "long.txt", std::string(999, 'a') + "\xD6\xD0" + "\xA4\xA4\xA4\xE5\xA4\xA4\xA4\xE5");
}

// Folders for the enumeration and clearing lines.
void WriteFolders(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // Enumeration sorts names case-insensitively: folder A, file x, folder B, file y.
    fs::create_directories(dir / "folders" / "A");
    fs::create_directories(dir / "folders" / "B");
    test_support::WriteBytes(dir / "folders" / "x", "x");
    test_support::WriteBytes(dir / "folders" / "y", "y");
    // Files a and b and a folder s holding c: clearing removes all four.
    fs::create_directories(dir / "tree" / "s");
    test_support::WriteBytes(dir / "tree" / "a", "a");
    test_support::WriteBytes(dir / "tree" / "b", "b");
    test_support::WriteBytes(dir / "tree" / "s" / "c", "c");
    // A read-only first entry: its deletion fails and the clearing stops there.
    fs::create_directories(dir / "locked");
    test_support::WriteBytes(dir / "locked" / "a", "a");
    test_support::WriteBytes(dir / "locked" / "b", "b");
    fs::permissions(dir / "locked" / "a", fs::perms::owner_read | fs::perms::group_read);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_fixtures FOLDER\n");
        return 1;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        test_support::WriteZip(dir, "happy.zip", Happy());
        test_support::WriteZip(dir, "method12.zip", Method12());
        test_support::WriteZip(dir, "damaged_entries.zip", Damaged());
        test_support::WriteZip(dir, "bomb.zip", Bomb());
        test_support::WriteZip(dir, "bomb_zip64.zip", Zip64Bomb());
        test_support::WriteZip(dir, "zip64_entries.zip", Zip64Entries());
        test_support::WriteZip(dir, "empty.zip", ZipArchive{});
        test_support::WriteZip(dir, "empty_prefixed.zip", EmptyWithPrefix());
        WriteTexts(dir);
        WriteFolders(dir);
        e2e_fixtures::WriteViewerFixtures(dir);
        e2e_fixtures::WriteNameFixtures(dir);
        e2e_fixtures::WriteDestinationFixtures(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "e2e_fixtures: %s\n", e.what());
        return 1;
    }
    return 0;
}
