/*
 * Checks settings read from environment variables, which a ScopedEnv sets or unsets for the length
 * of a scope while the call under test runs.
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
    // No value leaves the variable unset, which is not the same as setting it to "".
    std::optional<std::string> value;
    std::uint32_t expected;
};

using test_support::PrintTo;

class AnsiCodePageTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(AnsiCodePageTest, ReadsTheSetting) {
    ScopedEnv env("DUNMERE_ACP", GetParam().value);
    EXPECT_EQ(platform::AnsiCodePage(), GetParam().expected);
}

// Text that is not wholly a usable number gives 936, not a partial result: "950x" is not read as
// 950. 4294967296 is 2^32, one more than 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Table, AnsiCodePageTest,
    testing::Values(CodePageCase{"Unset", std::nullopt, 936}, CodePageCase{"Gbk", "936", 936},
                    CodePageCase{"Big5", "950", 950}, CodePageCase{"CodePageOne", "1", 1},
                    CodePageCase{"Empty", "", 936}, CodePageCase{"Letters", "big5", 936},
                    CodePageCase{"TrailingJunk", "950x", 936},
                    CodePageCase{"LeadingSpace", " 950", 936},
                    CodePageCase{"Negative", "-950", 936},
                    CodePageCase{"TooLarge", "4294967296", 936}, CodePageCase{"Zero", "0", 936}),
    test_support::RowName());

TEST(SettingTest, ReadsTheEnvironmentEachTime) {
    {
        ScopedEnv env("DUNMERE_TEST_SETTING", "a value");
        EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::optional<std::string>("a value"));
    }
    // A remembered answer would still be "a value" here.
    EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::nullopt);
    ScopedEnv empty("DUNMERE_TEST_SETTING", "");
    // Set but empty is distinct from unset.
    EXPECT_EQ(platform::Setting("DUNMERE_TEST_SETTING"), std::optional<std::string>(""));
}

}  // namespace
