#include "tests/e2e/destination_fixtures.h"

#include <stdexcept>
#include <string>

#include "tests/e2e/fixture_entries.h"
#include "tests/support/host_files.h"
#include "tests/support/zip_writer.h"

namespace e2e_fixtures {

namespace {

using test_support::DeflateDamage;
using test_support::DosDate;
using test_support::DosTime;
using test_support::ZipArchive;
using test_support::ZipEntry;

const std::uint16_t kDate = DosDate(2002, 4, 15);
const std::uint16_t kTime = DosTime(13, 26, 36);

ZipEntry Deflated(std::string name, std::string data) {
    ZipEntry entry = Stored(std::move(name), std::move(data), kDate, kTime);
    entry.method = 8;
    return entry;
}

// Four intact files (stored and deflated, one in a folder, one picture's bytes) and a folder.
ZipArchive Tested() {
    ZipArchive archive;
    archive.entries = {
        Stored("readme.txt", "read me\n", kDate, kTime),
        Stored("docs/", "", kDate, kTime),
        Deflated("docs/manual.txt", std::string(20000, 'm')),
        Stored("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), kDate, kTime),
        Deflated("中文.txt", kGbkSample),
    };
    return archive;
}

// Two of five files damaged: a stored one whose data was changed after its CRC-32 was taken
// (written here by changing the data's first byte in the archive), and a deflated one cut
// short.
std::string DamagedBytes() {
    ZipArchive archive;
    ZipEntry cut = Deflated("cut.bin", std::string(50000, 'c'));
    cut.damage = DeflateDamage::Truncate;
    archive.entries = {
        Stored("first.txt", "first\n", kDate, kTime),
        Stored("changed.txt", "CHANGED AFTER ITS CRC\n", kDate, kTime),
        Stored("middle.txt", "middle\n", kDate, kTime),
        cut,
        Stored("last.txt", "last\n", kDate, kTime),
    };
    std::string bytes = test_support::BuildZip(archive);
    const std::size_t at = bytes.find("CHANGED AFTER");
    if (at == std::string::npos) {
        throw std::runtime_error("damaged.zip: the data to change is not there");
    }
    bytes[at] = 'c';
    return bytes;
}

// Three files whose names the destination folder dest/existing already holds, with other
// contents.
ZipArchive Replace() {
    ZipArchive archive;
    archive.entries = {
        Stored("a.txt", "new a\n", kDate, kTime),
        Stored("b.txt", "new b\n", kDate, kTime),
        Stored("c.txt", "new c\n", kDate, kTime),
        Stored("d.txt", "new d\n", kDate, kTime),
    };
    return archive;
}

// A tree whose folder parts try to leave the destination: parents, an absolute path, a drive,
// backslashes, and a GBK folder name beside plain ones.
ZipArchive Tree() {
    ZipArchive archive;
    archive.entries = {
        Stored("top.txt", "top\n", kDate, kTime),
        Stored("src/", "", kDate, kTime),
        Stored("src/main.c", "int main;\n", kDate, kTime),
        Stored("src/lib/util.c", "util\n", kDate, kTime),
        Stored("../escape.txt", "escape\n", kDate, kTime),
        Stored("docs/../../up.txt", "up\n", kDate, kTime),
        Stored("/etc/absolute.txt", "absolute\n", kDate, kTime),
        Stored("C:\\drive\\d.txt", "drive\n", kDate, kTime),
        Stored("a\\..\\..\\back.txt", "back\n", kDate, kTime),
        // 项目/文档/说明.txt in GBK.
        Stored("\xCF\xEE\xC4\xBF/\xCE\xC4\xB5\xB5/\xCB\xB5\xC3\xF7.txt", kGbkSample, kDate, kTime),
    };
    return archive;
}

}  // namespace

void WriteDestinationFixtures(const std::filesystem::path& dir) {
    test_support::WriteZip(dir, "tested.zip", Tested());
    test_support::WriteBytes(dir / "damaged.zip", DamagedBytes());
    test_support::WriteZip(dir, "replace.zip", Replace());
    test_support::WriteZip(dir, "tree.zip", Tree());
    const std::filesystem::path dest = dir / "dest";
    std::filesystem::create_directories(dest / "plain");
    // A folder name that neither Chinese code page can write.
    std::filesystem::create_directories(dest / "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4");
    std::filesystem::create_directories(dest / "existing");
    test_support::WriteBytes(dest / "existing" / "a.txt", "edited a\n");
    test_support::WriteBytes(dest / "existing" / "b.txt", "edited b\n");
    test_support::WriteBytes(dest / "existing" / "c.txt", "edited c\n");
    // The same three again, for the second run of answers.
    std::filesystem::create_directories(dest / "again");
    test_support::WriteBytes(dest / "again" / "a.txt", "edited a\n");
    test_support::WriteBytes(dest / "again" / "b.txt", "edited b\n");
    test_support::WriteBytes(dest / "again" / "c.txt", "edited c\n");
    std::filesystem::create_directories(dest / "tree");
    std::filesystem::create_directories(dest / "flat");
    // A folder whose "src" is a link to a folder outside it: keeping folders must not follow it.
    std::filesystem::create_directories(dest / "outside");
    std::filesystem::create_directories(dest / "linked");
    std::filesystem::create_directory_symlink("../outside", dest / "linked" / "src");
}

}  // namespace e2e_fixtures
