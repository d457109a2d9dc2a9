#include "tests/e2e/viewer_fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <stdexcept>
#include <string>

#include "tests/e2e/fixture_entries.h"
#include "tests/support/host_files.h"
#include "tests/support/utc_time.h"
#include "tests/support/zip_writer.h"

namespace e2e_fixtures {

namespace {

using test_support::DosDate;
using test_support::DosTime;
using test_support::ZipArchive;

// The Property dialog shows an archive's last-write time, so the archives get a fixed one:
// 2002-04-15 09:05:30 UTC.
void SetFixedTime(const std::filesystem::path& file) {
    const std::time_t when = test_support::UtcTime(2002, 4, 15, 9, 5, 30);
    const std::array<timespec, 2> times{timespec{when, 0}, timespec{when, 0}};
    if (::utimensat(AT_FDCWD, file.c_str(), times.data(), 0) != 0) {
        throw std::runtime_error("cannot set the time of " + file.string());
    }
}

// Texts in both code pages, one cut by a NUL, one plain; no comment.
ZipArchive Texts() {
    ZipArchive archive;
    archive.entries = {
        Stored("gbk.txt", kGbkSample, DosDate(2002, 4, 15), DosTime(9, 5, 0)),
        Stored("big5.txt", kBig5Sample, DosDate(1999, 12, 31), DosTime(23, 59, 58)),
        Stored("nul.txt", kNulCutText, DosDate(2010, 1, 2), DosTime(8, 0, 0)),
        Stored("docs/ascii.txt", "plain text\n", DosDate(2024, 2, 29), DosTime(12, 30, 0)),
    };
    return archive;
}

// One file and the comment "繁體中文註解" in Big5 (three GB2312 pairs, six Big5 ones).
ZipArchive Big5Comment() {
    ZipArchive archive;
    archive.entries = {Stored("a.txt", "a text\n", DosDate(2002, 4, 15), DosTime(13, 26, 36))};
    archive.comment = "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xB5\xF9\xB8\xD1";
    return archive;
}

// The second placeholder's path is too long for the workspace, so the open fails after the
// first one has been made and listed.
ZipArchive Partial() {
    ZipArchive archive;
    archive.entries = {
        Stored("first.txt", "first\n", DosDate(2002, 4, 15), DosTime(13, 26, 36)),
        Stored(std::string(250, 'n') + ".txt", "long\n", DosDate(2002, 4, 15), DosTime(13, 26, 36)),
    };
    return archive;
}

// Plain and encrypted entries side by side. A GBK name makes GBK the archive's name code page,
// and the password "芝麻开门" is written as its GBK bytes, as a desktop archiver on a Simplified
// Chinese system writes it; an AES-marked entry comes last.
ZipArchive Encrypted() {
    const std::string password = "\xD6\xA5\xC2\xE9\xBF\xAA\xC3\xC5";
    test_support::ZipEntry secret =
        Stored("docs/secret.txt", "the secret text\n", DosDate(2003, 5, 6), DosTime(7, 8, 10));
    secret.method = 8;
    secret.password = password;
    test_support::ZipEntry notes =
        Stored(kGbkSample + ".txt", kGbkSample, DosDate(2003, 5, 6), DosTime(7, 8, 12));
    notes.password = password;
    test_support::ZipEntry aes =
        Stored("aes.txt", "not for us\n", DosDate(2003, 5, 6), DosTime(7, 8, 14));
    aes.method = 99;
    aes.extraFlags = 0x1;
    aes.extraField = test_support::AesExtraField(0);
    ZipArchive archive;
    archive.entries = {
        Stored("plain.txt", "plain text\n", DosDate(2003, 5, 6), DosTime(7, 8, 8)),
        secret,
        notes,
        aes,
    };
    return archive;
}

// Encrypted entries under one password ("open sesame"), one of them damaged after its CRC-32
// was taken: its check byte takes the right password, and its data then fails.
ZipArchive DamagedEncrypted() {
    const std::string password = "open sesame";
    std::string longText;
    for (int i = 0; i < 2000; ++i) {
        longText += "line " + std::to_string(i) + " of the damaged text\n";
    }
    test_support::ZipEntry intact =
        Stored("intact.txt", "intact secret\n", DosDate(2003, 5, 6), DosTime(7, 8, 10));
    intact.password = password;
    test_support::ZipEntry damaged =
        Stored("docs/damaged.txt", longText, DosDate(2003, 5, 6), DosTime(7, 8, 12));
    damaged.method = 8;
    damaged.password = password;
    damaged.flippedByte = 100;
    test_support::ZipEntry late =
        Stored("late.txt", "late secret\n", DosDate(2003, 5, 6), DosTime(7, 8, 14));
    late.password = password;
    ZipArchive archive;
    archive.entries = {
        Stored("good.txt", "good\n", DosDate(2003, 5, 6), DosTime(7, 8, 8)),
        intact,
        damaged,
        late,
    };
    return archive;
}

// Names of plain ASCII say nothing of the archiver's code page: `setup.txt` under the GBK
// bytes of "芝麻开门" (a desktop archiver on a Simplified Chinese system), `readme.txt` under
// its UTF-8 bytes (an archiver on Linux).
ZipArchive EncryptedAscii() {
    test_support::ZipEntry gbk =
        Stored("setup.txt", "set up\n", DosDate(2003, 5, 6), DosTime(7, 8, 8));
    gbk.password = "\xD6\xA5\xC2\xE9\xBF\xAA\xC3\xC5";
    test_support::ZipEntry utf8 =
        Stored("readme.txt", "read me\n", DosDate(2003, 5, 6), DosTime(7, 8, 10));
    utf8.method = 8;
    utf8.password = "\xE8\x8A\x9D\xE9\xBA\xBB\xE5\xBC\x80\xE9\x97\xA8";
    ZipArchive archive;
    archive.entries = {gbk, utf8};
    return archive;
}

// An entry large enough (5 MiB) for a progress window, between two small ones.
ZipArchive Large() {
    std::string large(5 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>('a' + i % 26);
    }
    ZipArchive archive;
    archive.entries = {
        Stored("a.txt", "first\n", DosDate(2003, 5, 6), DosTime(7, 8, 8)),
        Stored("big.bin", std::move(large), DosDate(2003, 5, 6), DosTime(7, 8, 10)),
        Stored("z.txt", "last\n", DosDate(2003, 5, 6), DosTime(7, 8, 12)),
    };
    return archive;
}

// Three README.md in a folder tree, as desktop archivers write one (the third under a UTF-8
// folder name, flag bit 11), each of its own size so that every file shows which entry it holds.
ZipArchive ReadmeTree() {
    test_support::ZipEntry chinese =
        Stored("\xE9\xA1\xB9\xE7\x9B\xAE/\xE6\x96\x87\xE6\xA1\xA3/README.md",
               "project documents: 3\n", DosDate(2021, 3, 3), DosTime(10, 0, 4));
    chinese.extraFlags = 0x0800;
    ZipArchive archive;
    archive.entries = {
        Stored("docs/README.md", "docs: 1\n", DosDate(2021, 1, 1), DosTime(10, 0, 0)),
        Stored("src/README.md", "sources, the second: 2\n", DosDate(2021, 2, 2), DosTime(10, 0, 2)),
        chinese,
    };
    return archive;
}

// Two names that differ only in the case of their letters.
ZipArchive CasePair() {
    ZipArchive archive;
    archive.entries = {
        Stored("README.md", "upper case\n", DosDate(2022, 5, 5), DosTime(9, 0, 0)),
        Stored("readme.md", "the lower case one\n", DosDate(2022, 6, 6), DosTime(9, 0, 2)),
    };
    return archive;
}

// Names whose numbers and letter case decide their natural order (chapter-2, Chapter-9,
// chapter-10, chapter-10a, then the UTF-8 name 会议纪要.txt), dates across the century and sizes
// across the units, so that each column orders them differently; two share a date.
ZipArchive Chapters() {
    ZipArchive archive;
    archive.entries = {
        Stored("chapter-10.txt", std::string(2048, 't'), DosDate(2002, 4, 15), DosTime(9, 0, 0)),
        Stored("chapter-2.txt", "2", DosDate(2010, 1, 2), DosTime(9, 0, 0)),
        Stored("Chapter-9.txt", std::string(1100000, 'n'), DosDate(1999, 12, 31), DosTime(9, 0, 0)),
        Stored("chapter-10a.txt", std::string(2100, 'a'), DosDate(2002, 4, 15), DosTime(9, 0, 0)),
        Stored("\xE4\xBC\x9A\xE8\xAE\xAE\xE7\xBA\xAA\xE8\xA6\x81.txt", "abc", DosDate(2005, 6, 7),
               DosTime(9, 0, 0)),
    };
    // The last name is UTF-8, said by flag bit 11.
    archive.entries.back().extraFlags = 0x0800;
    return archive;
}

}  // namespace

void WriteViewerFixtures(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    SetFixedTime(test_support::WriteZip(dir, "texts.zip", Texts()));
    SetFixedTime(test_support::WriteZip(dir, "big5_comment.zip", Big5Comment()));
    test_support::WriteZip(dir, "partial.zip", Partial());
    test_support::WriteZip(dir, "encrypted.zip", Encrypted());
    test_support::WriteZip(dir, "encrypted_ascii.zip", EncryptedAscii());
    test_support::WriteZip(dir, "damaged_encrypted.zip", DamagedEncrypted());
    test_support::WriteZip(dir, "large.zip", Large());
    test_support::WriteZip(dir, "readme_tree.zip", ReadmeTree());
    test_support::WriteZip(dir, "case_pair.zip", CasePair());
    test_support::WriteZip(dir, "chapters.zip", Chapters());

    // A device to extract into: main memory with two folders (and a file, which is not
    // offered), the card "Storage Card" with one folder, the card "SD" without "My Documents".
    // The scripts' .settings files point the documents folder and the cards here.
    fs::create_directories(dir / "devices" / "main" / "Personal");
    fs::create_directories(dir / "devices" / "main" / "business");
    test_support::WriteBytes(dir / "devices" / "main" / "notes.txt", "n");
    fs::create_directories(dir / "devices" / "card" / "My Documents" / "Music");
    fs::create_directories(dir / "devices" / "sd" / "DCIM");
}

}  // namespace e2e_fixtures
