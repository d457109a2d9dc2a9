#include "encoding/code_page_detection.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct DetectionCase {
    const char* name;
    // The bytes as they sit in memory, including the byte after `length` where the row needs
    // one (normally the text's terminator).
    std::string bytes;
    std::int32_t length;
    std::int32_t expected;
};

// Rows print as their names in test output.
using test_support::PrintTo;

class DetectChineseCodePageTest : public testing::TestWithParam<DetectionCase> {};

TEST_P(DetectChineseCodePageTest, ChoosesTheCodePageWithMoreHanziPairs) {
    const DetectionCase& row = GetParam();
    // An exact-size heap copy, so reading beyond the bytes the row provides shows up under the
    // address sanitizer.
    auto buffer = std::make_unique<unsigned char[]>(row.bytes.size());
    std::copy(row.bytes.begin(), row.bytes.end(), buffer.get());
    EXPECT_EQ(encoding::DetectChineseCodePage(buffer.get(), row.length), row.expected);
}

// `leadPosition` ASCII bytes, then a lead byte, its trail byte and a terminator.
std::string AsciiThenPairAt(std::size_t leadPosition, unsigned char lead, unsigned char trail) {
    std::string text(leadPosition, 'a');
    text += static_cast<char>(lead);
    text += static_cast<char>(trail);
    text += '\0';
    return text;
}

// Byte fixtures: D6 D0 CE C4 is "中文" and C4 E3 BA C3 "你好" in GBK; A4 A4 A4 E5 is "中文" in
// Big5 (all from ICU's windows-936-2000 / windows-950-2000 tables).
const DetectionCase kDetectionCases[] = {
    {"ZeroLength", std::string("\xD6\xD0", 2), 0, 1},
    {"NegativeLength", std::string("\xD6\xD0", 2), -5, 1},
    {"PlainAscii", std::string("readme.txt\0", 11), 10, 1},
    {"GbkTwoHanzi", std::string("\xD6\xD0\xCE\xC4\0", 5), 4, 936},
    {"Big5TwoHanzi", std::string("\xA4\xA4\xA4\xE5\0", 5), 4, 950},
    {"PairsInBothAreasTie", std::string("\xC4\xE3\xBA\xC3\0", 5), 4, 1},
    {"Big5LowTrailRange", std::string("\xB0\x41\0", 3), 2, 950},
    {"LeadInLastPositionPairsWithTerminator", std::string("\x41\xD6\0", 3), 2, 1},
    {"LeadAsTrailThenLeadWithTerminator", std::string("\xD6\xD6\xD0\0", 4), 3, 936},
    {"LeadOutsideBothAreas", std::string("\x81\x40\0", 3), 2, 1},
    // If the scan stepped one byte after a pair that counted for neither area, it would read
    // A4 40 as a Big5 pair.
    {"TrailIsConsumedWhateverItIs", std::string("\x81\xA4\x40\0", 4), 3, 1},
    {"GbkUpperCorner", std::string("\xF7\xFE\0", 3), 2, 936},
    {"LeadAboveGbkArea", std::string("\xF8\xA1\0", 3), 2, 1},
    {"Big5UpperLeadLowTrail", std::string("\xC6\x7E\0", 3), 2, 950},
    {"Big5OnlyLowerLead", std::string("\xAF\xFE\0", 3), 2, 950},
    {"GbkOnlyLead", std::string("\xC7\xA1\0", 3), 2, 936},
    {"LeadBelowBig5Area", std::string("\xA3\xA1\0", 3), 2, 1},
    {"TrailBelowBothHighRanges", std::string("\xB0\xA0\0", 3), 2, 1},
    {"Big5TrailJustBelowRange", std::string("\xA4\x3F\0", 3), 2, 1},
    {"Big5TrailJustAboveLowRange", std::string("\xA4\x7F\0", 3), 2, 1},
    {"MoreGbkThanBig5", std::string("\xC4\xE3\xD6\xD0\xB0\x41\xC7\xA1\0", 9), 8, 936},
    // The View-file dialog scans 1000 bytes of a longer text: the lead at 999 takes the byte at
    // position 1000 as its trail; one byte shorter, the lead is never reached.
    {"CappedScanTakesTrailAtLength", AsciiThenPairAt(999, 0xD6, 0xD0), 1000, 936},
    {"CappedScanStopsBeforeLead", AsciiThenPairAt(999, 0xD6, 0xD0), 999, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, DetectChineseCodePageTest, testing::ValuesIn(kDetectionCases),
                         test_support::RowName());

TEST(DetectChineseCodePage, ReadsNoByteWhenLengthIsNotPositive) {
    EXPECT_EQ(encoding::DetectChineseCodePage(nullptr, 0), 1);
    EXPECT_EQ(encoding::DetectChineseCodePage(nullptr, -1), 1);
}

}  // namespace
