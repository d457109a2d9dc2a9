#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/encoding/converter_lifetime_probe.h"
#include "tests/support/text_dump.h"

namespace {

using test_support::HexUnits;

// The probe lives in a static library linked ahead of the encoding library, so its static
// object is initialised before the converter's own unit and destroyed after it: only the
// converter's lifetime guard keeps g_converter alive around it.
TEST(ConverterLifetime, ConvertsDuringStaticInitialisationOfAnotherLibrary) {
    const encoding_test::ProbeConversion atStartup = encoding_test::ConversionAtStartup();
    EXPECT_EQ(atStartup.result, 3);
    EXPECT_EQ(HexUnits(atStartup.text), HexUnits(std::u16string(u"\u4E2D\u6587\0", 3)));
}

TEST(ConverterLifetimeDeathTest, ConvertsDuringStaticDestructionOfAnotherLibrary) {
    // exit() destroys the static objects; the probe reports what it converted then.
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), encoding_test::kExitConversionLine);
}

}  // namespace
