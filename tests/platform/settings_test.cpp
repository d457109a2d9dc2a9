/*
 * Checks how environment settings are read and how DUNMERE_ACP picks the ANSI code page. A value
 * that is accepted decides the page by itself; an unset or refused one falls back to the page last
 * given to FollowNameCodePage. That page outlives a single test, so the table's 936 rows hold only
 * while it is 936, and a test that changes it must put it back.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using test_support::ScopedEnv;

struct CodePageCase {
    const char* name;
    // nullopt stands for an unset variable, which is a different case from an empty string.
    std::optional<std::string> value;
    std::uint32_t expected;
};

using test_support::PrintTo;

class AnsiCodePageTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(AnsiCodePageTest, ReadsTheSetting) {
    ScopedEnv env("DUNMERE_ACP", GetParam().value);
    EXPECT_EQ(platform::AnsiCodePage(), GetParam().expected);
}

// The whole value must be a listed number: "950x" and " 950" give 936, not 950. 4294967296 is one
// more than a 32-bit unsigned value can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, AnsiCodePageTest,
    testing::Values(
        CodePageCase{"Unset", std::nullopt, 936}, CodePageCase{"Gbk", "936", 936},
        CodePageCase{"Big5", "950", 950}, CodePageCase{"CodePageOne", "1", 1},
        CodePageCase{"Empty", "", 936}, CodePageCase{"Letters", "big5", 936},
        CodePageCase{"TrailingJunk", "950x", 936}, CodePageCase{"LeadingSpace", " 950", 936},
        CodePageCase{"Negative", "-950", 936}, CodePageCase{"TooLarge", "4294967296", 936},
        CodePageCase{"Zero", "0", 936}, CodePageCase{"ShiftJis", "932", 932},
        CodePageCase{"Korean", "949", 949}, CodePageCase{"WesternDos", "850", 850},
        CodePageCase{"UsDos", "437", 437}, CodePageCase{"CyrillicDos", "866", 866},
        CodePageCase{"WesternWindows", "1252", 1252}, CodePageCase{"Utf8", "65001", 65001},
        CodePageCase{"NoRowOfTheTable", "1251", 936}),
    test_support::RowName());

// A value that names no row is refused with one line on standard error, however often the code
// page is asked for, and the automatic decision stands.
TEST(AnsiCodePageRefusal, SaysOnceWhyTheSettingIsIgnored) {
    // 950 differs from the usual 936, so the result shows that the fallback follows this call and
    // is no fixed default.
    platform::FollowNameCodePage(950);
    ScopedEnv env("DUNMERE_ACP", "12345");
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::AnsiCodePage(), 950u);
    EXPECT_FALSE(platform::AnsiCodePageFixed());
    EXPECT_EQ(platform::AnsiCodePage(), 950u);
    const std::string said = testing::internal::GetCapturedStderr();
    // Restored before the last check, since other tests expect 936.
    platform::FollowNameCodePage(936);
    EXPECT_EQ(said,
              "dunmere-unzip: DUNMERE_ACP=12345 is not one of the code pages 936, 950, 65001, 932, "
              "949, 850, 437, 866, 1252; the code page of names follows each archive\n");
}

TEST(SettingTest, ReadsTheEnvironmentEachTime) {
    {
        ScopedEnv env("DUNMERE_TEST_SETTING", "a value");
        EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::optional<std::string>("a value"));
    }
    // The scope above has ended, so a value remembered from the first read would show here.
    EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::nullopt);
    // Set but empty is still a value, not nullopt.
    ScopedEnv empty("DUNMERE_TEST_SETTING", "");
    EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::optional<std::string>(""));
}

}  // namespace
