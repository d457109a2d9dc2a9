// The size of the extraction pool: DUNMERE_EXTRACT_WORKERS fixes it only when it holds a whole
// number from 1 to 8; any other value is ignored, as if the setting were not there.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "archive/extraction_pool.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using test_support::ScopedEnv;

constexpr const char* kWorkers = "DUNMERE_EXTRACT_WORKERS";

unsigned CountWithout() {
    const ScopedEnv unset(kWorkers, std::nullopt);
    return archive::ExtractionWorkerCount();
}

TEST(ExtractionWorkerCount, WithoutTheSettingOnePerProcessorAtMostEight) {
    const unsigned count = CountWithout();
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, archive::kMaxExtractionWorkers);
}

struct WorkersRow {
    const char* name;
    std::string value;
    std::optional<unsigned> fixed;  // none: the setting is ignored
};

using test_support::PrintTo;

class WorkersSettingTest : public testing::TestWithParam<WorkersRow> {};

TEST_P(WorkersSettingTest, FixesTheCountOrIsIgnored) {
    const unsigned without = CountWithout();
    const ScopedEnv setting(kWorkers, GetParam().value);
    EXPECT_EQ(archive::ExtractionWorkerCount(), GetParam().fixed.value_or(without));
}

// The ignored values are chosen so that reading them would give a count of 0, over 8, or 7,
// which differs from the processor count wherever that is not 7.
INSTANTIATE_TEST_SUITE_P(Values, WorkersSettingTest,
                         testing::Values(WorkersRow{"One", "1", 1u}, WorkersRow{"Three", "3", 3u},
                                         WorkersRow{"Eight", "8", 8u},
                                         WorkersRow{"Zero", "0", std::nullopt},
                                         WorkersRow{"Nine", "9", std::nullopt},
                                         WorkersRow{"Huge", "4294967297", std::nullopt},
                                         WorkersRow{"Negative", "-1", std::nullopt},
                                         WorkersRow{"TrailingText", "7x", std::nullopt},
                                         WorkersRow{"LeadingSpace", " 7", std::nullopt},
                                         WorkersRow{"Empty", "", std::nullopt}),
                         test_support::RowName());

}  // namespace
