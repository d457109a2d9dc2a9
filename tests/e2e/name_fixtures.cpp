#include "tests/e2e/name_fixtures.h"

#include "tests/e2e/fixture_entries.h"
#include "tests/support/zip_writer.h"

namespace e2e_fixtures {
namespace {

using test_support::DosDate;
using test_support::DosTime;
using test_support::ZipArchive;

test_support::ZipEntry Named(std::string name, std::string data, std::uint16_t flags = 0) {
    test_support::ZipEntry entry =
        Stored(std::move(name), std::move(data), DosDate(2004, 5, 6), DosTime(7, 8, 10));
    entry.extraFlags = flags;
    return entry;
}

// GBK names: "中文.txt" (D6 D0 CE C4), "温度25°C.txt" (CE C2 B6 C8 32 35 A1 E3 43), a lone lead
// byte 81 before "0.txt" and another, 82, that must not merge with it.
ZipArchive GbkNames() {
    ZipArchive archive;
    archive.entries = {
        Named("\xD6\xD0\xCE\xC4.txt", "zhongwen\n"),
        Named("docs/\xCE\xC2\xB6\xC8"
              "25\xA1\xE3"
              "C.txt",
              "degrees\n"),
        Named("\x81"
              "0.txt",
              "first lone lead\n"),
        Named("\x82"
              "0.txt",
              "second lone lead\n"),
    };
    return archive;
}

// Two base names of 90 hanzi in GBK (184 bytes; 274 bytes in UTF-8, more than the host's 255),
// "中" (D6 D0) 90 times and 89 times before "文" (CE C4). An output path holds 260 bytes, so
// only a short folder takes them.
ZipArchive LongNames() {
    std::string ninety;
    for (int i = 0; i < 89; ++i) {
        ninety += "\xD6\xD0";
    }
    ZipArchive archive;
    archive.entries = {Named(ninety + "\xD6\xD0.txt", "ninety hanzi\n"),
                       Named(ninety + "\xCE\xC4.txt", "another ninety\n")};
    return archive;
}

// Big5 names: "許功蓋.txt" (B3 5C A5 5C BB 5C, each trail byte 0x5C) in a folder, and
// "繁體中文.txt" (C1 63 C5 E9 A4 A4 A4 E5).
ZipArchive Big5Names() {
    ZipArchive archive;
    archive.entries = {
        Named("old\\\xB3\x5C\xA5\x5C\xBB\x5C.txt", "xu gong gai\n"),
        Named("\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5.txt", "fanti zhongwen\n"),
    };
    return archive;
}

// UTF-8 names: "中文文件.txt" without flag bit 11, "日本語.txt" with it.
ZipArchive Utf8Names() {
    ZipArchive archive;
    archive.entries = {
        Named("\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6.txt", "utf8 chinese\n"),
        Named("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "nihongo\n", 0x0800),
    };
    return archive;
}

}  // namespace

void WriteNameFixtures(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    test_support::WriteZip(dir, "names_gbk.zip", GbkNames());
    test_support::WriteZip(dir, "names_long.zip", LongNames());
    test_support::WriteZip(dir, "names_big5.zip", Big5Names());
    test_support::WriteZip(dir, "names_utf8.zip", Utf8Names());
    test_support::WriteZip(dir, "names_ascii.zip",
                           ZipArchive{{Named("readme.txt", "ascii names\n")}});
    // "한" is in neither GBK nor Big5; "简单" is in GBK only; "plain" reads the same in all.
    fs::create_directories(dir / "name_devices" / "main" / "plain");
    fs::create_directories(dir / "name_devices" / "main" / "\xED\x95\x9C");
    fs::create_directories(dir / "name_devices" / "main" / "\xE7\xAE\x80\xE5\x8D\x95");
}

}  // namespace e2e_fixtures
