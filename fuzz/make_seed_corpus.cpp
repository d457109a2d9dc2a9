// Writes the generated part of the fuzz targets' seed corpus: small archives made with the test
// ZIP writer, each holding one fault or rule worth starting a search from, and byte texts,
// names and hive texts for the other targets. Run once and commit the files:
//
//   fuzz_make_seed_corpus fuzz/corpus
//
// The archives copied from the shared corpus are not written here (see corpus/README.md).

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::DeflateDamage;
using test_support::ZipArchive;
using test_support::ZipEntry;

struct Seed {
    std::string_view file;
    std::string bytes;
};

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text.append(piece);
    }
    return text;
}

std::vector<Seed> ArchiveSeeds() {
    std::vector<Seed> seeds;
    // GBK names (中文.txt, 你好.txt under a folder), a folder entry, a GBK comment (中文注释).
    seeds.push_back({"gen_gbk_names.zip",
                     test_support::BuildZip(ZipArchive{
                         .entries = {{.name = "\xD6\xD0\xCE\xC4.txt",
                                      .data = Repeat("\xD6\xD0\xCE\xC4 text ", 40),
                                      .method = 8},
                                     {.name = "docs/"},
                                     {.name = "docs/\xC4\xE3\xBA\xC3.txt", .data = "hello"}},
                         .comment = "\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD"})});
    // Big5 names: 中文.txt; 許 (B3 5C) whose 0x5C trail byte cuts the base name; 功 (A5 5C)
    // whose 0x5C trail byte ends the name like a folder. A Big5 comment (中文).
    seeds.push_back(
        {"gen_big5_names.zip", test_support::BuildZip(ZipArchive{
                                   .entries = {{.name = "\xA4\xA4\xA4\xE5.txt", .data = "big5"},
                                               {.name = "\xB3\x5C.txt", .data = "cut"},
                                               {.name = "\xA5\x5C", .data = "folder-like"}},
                                   .comment = "\xA4\xA4\xA4\xE5"})});
    // The base name rules: one base name from two folders and two letter cases, drive
    // prefixes, a server path, a 0-byte entry, and last a name whose base is "..", which no
    // file can take (every walk stops there).
    seeds.push_back({"gen_base_names.zip", test_support::BuildZip(ZipArchive{
                                               .entries = {
                                                   {.name = "docs/readme.txt", .data = "first"},
                                                   {.name = "old\\readme.txt", .data = "second"},
                                                   {.name = "Readme.TXT", .data = "third"},
                                                   {.name = "C:\\work\\a.txt", .data = "a"},
                                                   {.name = "C:/work/b.txt", .data = "b"},
                                                   {.name = "C:c.txt", .data = "c"},
                                                   {.name = "\\\\server\\x.txt", .data = "x"},
                                                   {.name = "empty.txt"},
                                                   {.name = "up/..", .data = "up"},
                                               }})});
    // Damaged entry data: a corrupt and a cut deflate stream, stated sizes larger and smaller
    // than the data, and last an unsupported method (12), which ends Extract all.
    const std::string text = Repeat("damaged data ", 200);
    seeds.push_back(
        {"gen_damaged_data.zip",
         test_support::BuildZip(ZipArchive{
             .entries = {
                 {.name = "corrupt.txt",
                  .data = text,
                  .method = 8,
                  .damage = DeflateDamage::Corrupt},
                 {.name = "cut.txt", .data = text, .method = 8, .damage = DeflateDamage::Truncate},
                 {.name = "larger.txt", .data = "short", .statedUncompressedSize = 4096},
                 {.name = "smaller.txt", .data = text, .method = 8, .statedUncompressedSize = 10},
                 {.name = "bzip2.bin", .data = text, .method = 12},
             }})});
    // A central directory whose second record has a broken signature: every walk ends there.
    seeds.push_back({"gen_damaged_central_record.zip",
                     test_support::BuildZip(ZipArchive{
                         .entries = {{.name = "one.txt", .data = "1"},
                                     {.name = "two.txt", .data = "2", .damagedCentralRecord = true},
                                     {.name = "three.txt", .data = "3"}}})});
    // Names of 259 bytes (the longest that arrives terminated) and of 300 bytes.
    seeds.push_back({"gen_long_names.zip",
                     test_support::BuildZip(ZipArchive{
                         .entries = {{.name = std::string(255, 'n') + ".txt", .data = "259"},
                                     {.name = std::string(296, 'm') + ".txt", .data = "300"}}})});
    // No entries, with bytes in front of the end record: opens, but has no first entry.
    seeds.push_back(
        {"gen_empty_with_prefix.zip", test_support::BuildZip(ZipArchive{.prefix = "junk"})});
    // A megabyte of zeros deflated to about a kilobyte: within the extraction budget.
    seeds.push_back({"gen_zeros.zip", test_support::BuildZip(ZipArchive{
                                          .entries = {{.name = "zeros.bin",
                                                       .data = std::string(1 << 20, '\0'),
                                                       .method = 8}}})});
    // An entry that claims nearly 4 GiB: past the extraction budget.
    seeds.push_back(
        {"gen_huge_stated_size.zip",
         test_support::BuildZip(ZipArchive{
             .entries = {
                 {.name = "huge.bin", .data = "tiny", .statedUncompressedSize = 0xFFFFFFF0u}}})});
    return seeds;
}

std::vector<Seed> DetectionSeeds() {
    return {
        {"gbk_hanzi", "\xD6\xD0\xCE\xC4"},   // 中文 in GBK: 936
        {"big5_hanzi", "\xA4\xA4\xA4\xE5"},  // 中文 in Big5: 950
        {"both_areas", "\xC4\xE3\xBA\xC3"},  // in both areas: a tie, 1
        {"big5_low_trail", "\xB0\x41"},      // trail 0x41 only in Big5: 950
        {"lead_last", "\x41\xD6"},           // a lead byte pairs with the NUL
        {"ascii", "plain ASCII text\r\n"},   // nothing counts: 1
        {"lead_at_999", std::string(999, 'a') + "\xB0\xA1" + Repeat("\xA4\xA4", 100)},
    };
}

std::vector<Seed> ConversionSeeds() {
    return {
        {"gbk_text", "\xD6\xD0\xCE\xC4 GBK \xC4\xE3\xBA\xC3"},
        {"big5_text", "\xA4\xA4\xA4\xE5 Big5"},
        {"utf8_text", "\xE4\xBD\xA0\xE5\xA5\xBD utf-8 \xF0\x9F\x98\x80"},  // 你好, an emoji
        {"invalid_bytes", "\xFF\xFE\x80\x81\xC0"},
        // UTF-16LE names: readme.txt; 中文 (U+4E2D U+6587); é (U+00E9); a lone high surrogate.
        {"utf16_readme", std::string("r\0e\0a\0d\0m\0e\0.\0t\0x\0t\0", 20)},
        {"utf16_hanzi", std::string("\x2D\x4E\x87\x65", 4)},
        {"utf16_latin1", std::string("\xE9\x00", 2)},
        {"utf16_lone_surrogate", std::string("\x00\xD8\x41\x00", 4)},
    };
}

std::vector<Seed> HiveSeeds() {
    return {
        {"recent_files.reg",
         "REGEDIT4\r\n\r\n"
         "; the viewer's recent archives\r\n"
         "[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\r\n"
         "\"File1\"=\"\\\\My Documents\\\\a.zip\"\r\n"
         "\"File2\"=\"\\\\Storage Card\\\\\xE4\xB8\xAD\xE6\x96\x87.zip\"\r\n"
         "@=\"default\"\r\n"
         "\"Count\"=dword:00000002\r\n"
         "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
         "  17,18\r\n"
         "\"Multi\"=hex(7):61,00,00,00\r\n"
         "\"WithNul\"=hex(1):61,00,62,00\r\n"},
        {"app_paths_hklm.reg",
         "Windows Registry Editor Version 5.00\n\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
         "CEAPPMGR.EXE]\n"
         "@=\"C:\\\\Program Files\\\\Sync\\\\CEAPPMGR.EXE\"\n"
         "\"Path\"=\"C:\\\\Program Files\\\\Sync\"\n"},
        {"merged_sections.reg",
         "\xEF\xBB\xBFREGEDIT4\n"
         "[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=\"1\"\n"
         "[hkey_current_user\\software\\a]\n\"X\"=\"2\"\n\"y\"=dword:ffffffff\n"},
        {"unknown_line.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\nnot a value\n"},
        {"patch_deletion.reg", "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Old]\n"},
        {"no_header.reg", "[HKEY_CURRENT_USER\\Software]\n\"a\"=\"b\"\n"},
        {"empty.reg", ""},
    };
}

bool WriteSeeds(const std::filesystem::path& folder, const std::vector<Seed>& seeds) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", folder.c_str());
        return false;
    }
    for (const Seed& seed : seeds) {
        test_support::WriteBytes(folder / seed.file, seed.bytes);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seed_corpus CORPUS_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool written = WriteSeeds(root / "fuzz_archive_operations", ArchiveSeeds()) &&
                         WriteSeeds(root / "fuzz_code_page_detection", DetectionSeeds()) &&
                         WriteSeeds(root / "fuzz_text_conversion", ConversionSeeds()) &&
                         WriteSeeds(root / "fuzz_registry_hive", HiveSeeds());
    return written ? 0 : 1;
}
