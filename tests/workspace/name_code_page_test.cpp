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

}  // namespace
