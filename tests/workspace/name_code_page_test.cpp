// The code page of an archive's names, decided from its central directory at each open.

#include "workspace/name_code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::ZipEntry;

ZipEntry Named(std::string name, std::uint16_t flags = 0) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = "x";
    entry.extraFlags = flags;
    return entry;
}

constexpr std::uint16_t kUtf8Flag = 0x0800;

// Byte fixtures: "中文" is D6 D0 CE C4 in GBK, A4 A4 A4 E5 in Big5 and E4 B8 AD E6 96 87 in
// UTF-8; "繁體字" in Big5 is C1 63 C5 E9 A6 72; "温度°" in GBK is CE C2 B6 C8 A1 E3.
struct CodePageRow {
    const char* name;
    std::vector<ZipEntry> entries;
    std::uint32_t expected;
};

using test_support::PrintTo;

class NameCodePageTest : public testing::TestWithParam<CodePageRow> {};

TEST_P(NameCodePageTest, FollowsTheCentralDirectory) {
    test_support::TempDir dir;
    test_support::WriteZip(dir.Path(), "a.zip", {.entries = GetParam().entries});
    EXPECT_EQ(workspace::NameCodePageOf(dir.DevicePath("a.zip").c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, NameCodePageTest,
    testing::Values(
        CodePageRow{"Gbk", {Named("\xD6\xD0\xCE\xC4.txt"), Named("\xCE\xC2\xB6\xC8\xA1\xE3")}, 936},
        CodePageRow{"Big5", {Named("\xC1\x63\xC5\xE9\xA6\x72.txt"), Named("a.txt")}, 950},
        // Valid Big5 too, but the pairs count for GBK.
        CodePageRow{"GbkThatIsValidBig5", {Named("\xD6\xD0\xCE\xC4.txt")}, 936},
        // The pairs count for Big5, but 80 is no Big5 trail byte.
        CodePageRow{"Big5CountButInvalidBig5", {Named("\xA4\xA4\xA4\xE5"), Named("\xA4\x80")}, 936},
        CodePageRow{"Utf8WithoutFlag", {Named("\xE4\xB8\xAD\xE6\x96\x87.txt"), Named("b")}, 65001},
        CodePageRow{"Utf8WithFlag", {Named("\xE6\x97\xA5.txt", kUtf8Flag)}, 65001},
        // The flag decides even where the bytes would also be GBK.
        CodePageRow{"FlaggedNames", {Named("\xD6\xD0.txt", kUtf8Flag), Named("a")}, 65001},
        CodePageRow{"OneUnflaggedGbkName",
                    {Named("\xE6\x97\xA5.txt", kUtf8Flag), Named("\xD6\xD0\xCE\xC4.txt")},
                    936},
        CodePageRow{"AsciiOnly", {Named("readme.txt"), Named("docs/a.txt")}, 65001},
        CodePageRow{"Empty", {}, 936}),
    test_support::RowName());

TEST(NameCodePage, AnArchiveThatCannotBeOpenedIsGbk) {
    test_support::TempDir dir;
    EXPECT_EQ(workspace::NameCodePageOf(dir.DevicePath("missing.zip").c_str()), 936u);
}

TEST(NameCodePage, FollowingSetsTheAnsiCodePageUnlessTheSettingFixesIt) {
    test_support::TempDir dir;
    test_support::WriteZip(dir.Path(), "big5.zip", {.entries = {Named("\xA4\xA4\xA4\xE5")}});
    {
        test_support::ScopedEnv unset("DUNMERE_ACP", std::nullopt);
        workspace::FollowArchiveNameCodePage(dir.DevicePath("big5.zip").c_str());
        EXPECT_EQ(platform::AnsiCodePage(), 950u);
        platform::FollowNameCodePage(936);
    }
    test_support::ScopedEnv fixed("DUNMERE_ACP", "936");
    workspace::FollowArchiveNameCodePage(dir.DevicePath("big5.zip").c_str());
    EXPECT_EQ(platform::AnsiCodePage(), 936u);
    test_support::ScopedEnv unsetAgain("DUNMERE_ACP", std::nullopt);
    EXPECT_EQ(platform::AnsiCodePage(), 936u);
}

// Name sets as archivers in each language's locale write them (Windows Explorer, Info-ZIP zip
// and 7-Zip without flag bit 11); the bytes are Python's cp932, cp949, cp850, gbk and big5
// encodings of the names in the comments.
struct NameSetRow {
    const char* name;
    std::vector<std::string> names;
    std::uint32_t expected;
};

class NameSetTest : public testing::TestWithParam<NameSetRow> {};

TEST_P(NameSetTest, ChoosesTheCodePageOfItsLanguage) {
    test_support::TempDir dir;
    std::vector<ZipEntry> entries;
    for (const std::string& name : GetParam().names) {
        entries.push_back(Named(name));
    }
    test_support::WriteZip(dir.Path(), "a.zip", {.entries = entries});
    EXPECT_EQ(workspace::NameCodePageOf(dir.DevicePath("a.zip").c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NameSetTest,
    testing::Values(
        // 資料/会議資料.docx, 写真/新しいフォルダー/, テスト.txt, 見積書_2023年4月.xlsx,
        // 議事録.txt, 表示.txt, 能力.txt, ソフトウェア仕様書.pdf
        NameSetRow{"Japanese",
                   {"\x8E\x91\x97\xBF/\x89\xEF\x8B"
                    "c\x8E\x91\x97\xBF.docx",
                    "\x8E\xCA\x90^/\x90V\x82\xB5\x82\xA2\x83t\x83H\x83\x8B\x83_\x81[/",
                    "\x83"
                    "e\x83X\x83g.txt",
                    "\x8C\xA9\x90\xCF\x8F\x91_2023\x94N4\x8C\x8E.xlsx",
                    "\x8B"
                    "c\x8E\x96\x98^.txt",
                    "\x95\x5C\x8E\xA6.txt", "\x94\x5C\x97\xCD.txt",
                    "\x83\x5C\x83t\x83g\x83"
                    "E\x83"
                    "F\x83"
                    "A\x8E"
                    "d\x97l\x8F\x91.pdf"},
                   932},
        // 表示.txt, 能力.txt: no kana, so nothing tells them from GBK (昞帵, 擻椡).
        NameSetRow{"JapaneseKanjiOnly", {"\x95\x5C\x8E\xA6.txt", "\x94\x5C\x97\xCD.txt"}, 936},
        // 한국어.txt, 보고서_2023년.hwp, 사진/가족여행.jpg, 회의록.docx, 새 폴더/
        NameSetRow{"Korean",
                   {"\xC7\xD1\xB1\xB9\xBE\xEE.txt", "\xBA\xB8\xB0\xED\xBC\xAD_2023\xB3\xE2.hwp",
                    "\xBB\xE7\xC1\xF8/\xB0\xA1\xC1\xB7\xBF\xA9\xC7\xE0.jpg",
                    "\xC8\xB8\xC0\xC7\xB7\xCF.docx", "\xBB\xF5 \xC6\xFA\xB4\xF5/"},
                   949},
        // café.txt, Größe.txt, Übersicht.doc, résumé.pdf, Málaga/niño.jpg
        NameSetRow{"WesternDos",
                   {"caf\x82.txt",
                    "Gr\x94\xE1"
                    "e.txt",
                    "\x9A"
                    "bersicht.doc",
                    "r\x82sum\x82.pdf", "M\xA0laga/ni\xA4o.jpg"},
                   850},
        // 新建文件夹/, 报告.doc, 中文.txt, 会议记录.docx, 图片/照片.jpg
        NameSetRow{"SimplifiedChinese",
                   {"\xD0\xC2\xBD\xA8\xCE\xC4\xBC\xFE\xBC\xD0/", "\xB1\xA8\xB8\xE6.doc",
                    "\xD6\xD0\xCE\xC4.txt", "\xBB\xE1\xD2\xE9\xBC\xC7\xC2\xBC.docx",
                    "\xCD\xBC\xC6\xAC/\xD5\xD5\xC6\xAC.jpg"},
                   936},
        // 繁體中文.txt, 報告.doc, 會議記錄.docx, 圖片/照片.jpg
        NameSetRow{"TraditionalChinese",
                   {"\xC1"
                    "c\xC5\xE9\xA4\xA4\xA4\xE5.txt",
                    "\xB3\xF8\xA7i.doc", "\xB7|\xC4\xB3\xB0O\xBF\xFD.docx",
                    "\xB9\xCF\xA4\xF9/\xB7\xD3\xA4\xF9.jpg"},
                   950},
        // Two lone GBK lead bytes beside GBK names: still GBK, not Western.
        NameSetRow{"GbkWithBytesNoCharacterTakes",
                   {"\xD6\xD0\xCE\xC4.txt",
                    "\x81"
                    "0.txt",
                    "\x82"
                    "0.txt"},
                   936}),
    test_support::RowName());

}  // namespace
