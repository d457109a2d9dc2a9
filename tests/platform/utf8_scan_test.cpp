#include "platform/utf8_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_utf.h"
#include "tests/support/row_name.h"

namespace {

using platform::IsMultiByteUtf8Plain;
using platform::ScanUtf8Fast;
using platform::ScanUtf8InParts;
using platform::Utf8Scan;
using test_support::PrintTo;

// One character or broken sequence, placed among valid text at many offsets.
struct SequenceRow {
    const char* name;
    std::string bytes;
    bool valid;
};

const SequenceRow kSequences[] = {
    {"TwoByte", "\xC3\xA9", true},
    {"SmallestTwoByte", "\xC2\x80", true},
    {"Hanzi", "\xE4\xB8\xAD", true},
    {"SmallestThreeByte", "\xE0\xA0\x80", true},
    {"BelowSurrogates", "\xED\x9F\xBF", true},
    {"AboveSurrogates", "\xEE\x80\x80", true},
    {"LargestThreeByte", "\xEF\xBF\xBF", true},
    {"SmallestFourByte", "\xF0\x90\x80\x80", true},
    {"Emoji", "\xF0\x9F\x98\x80", true},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", true},
    {"LoneContinuation", "\x80", false},
    {"LoneLastContinuation", "\xBF", false},
    {"ContinuationAfterWhole", "\xE4\xB8\xAD\x80", false},
    {"ContinuationAfterTwoByte", "\xC3\xA9\xA9", false},
    {"OverlongSlash", "\xC0\xAF", false},
    {"OverlongC1", "\xC1\xBF", false},
    {"OverlongThreeByte", "\xE0\x80\xAF", false},
    {"OverlongThreeByteTop", "\xE0\x9F\xBF", false},
    {"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
    {"FirstSurrogate", "\xED\xA0\x80", false},
    {"LastSurrogate", "\xED\xBF\xBF", false},
    {"PastLastCodePoint", "\xF4\x90\x80\x80", false},
    {"LeadF5", "\xF5\x80\x80\x80", false},
    {"LeadF7", "\xF7\xBF\xBF\xBF", false},
    {"FiveByteForm", "\xF8\x88\x80\x80\x80", false},
    {"ByteFE", "\xFE", false},
    {"ByteFF", "\xFF", false},
    {"TwoByteCutShort", "\xC3", false},
    {"ThreeByteCutShort", "\xE4\xB8", false},
    {"FourByteCutShort", "\xF0\x9F\x98", false},
    {"FourByteLeadOnly", "\xF0", false},
    {"LeadBeforeLead", "\xC3\xC3\xA9", false},
    {"GbkPair", "\xD6\xD0", false},
};

// Text of `length` valid bytes: ASCII, or hanzi after as many ASCII letters as make the length.
std::string Filler(std::size_t length, bool hanzi) {
    if (!hanzi) {
        return std::string(length, 'a');
    }
    std::string text(length % 3, 'a');
    for (std::size_t i = 0; i < length / 3; ++i) {
        text += "\xE4\xB8\xAD";
    }
    return text;
}

// Offsets on either side of the edges of the 16-byte blocks and of 64-byte parts.
std::vector<std::size_t> Offsets() {
    std::vector<std::size_t> offsets;
    for (std::size_t edge : {0, 16, 64, 128}) {
        for (std::size_t at = edge >= 4 ? edge - 4 : 0; at <= edge + 4; ++at) {
            offsets.push_back(at);
        }
    }
    return offsets;
}

class Utf8ScanPlacementTest : public testing::TestWithParam<SequenceRow> {};

// Wherever the sequence stands (across a block's or a part's edge, at the start, at the very
// end, before ASCII or before more characters), the fast scan, whole or in parts on threads,
// answers what the plain scan answers, and that is the sequence's own validity.
TEST_P(Utf8ScanPlacementTest, AgreesWithPlainScan) {
    if (!ScanUtf8Fast("").has_value()) {
        GTEST_SKIP() << "this processor has no fast scan";
    }
    const SequenceRow& row = GetParam();
    for (const bool hanzi : {false, true}) {
        for (const std::size_t offset : Offsets()) {
            for (const char* after : {"end", "ascii", "hanzi"}) {
                const std::string suffix = std::string(after) == "end"     ? ""
                                           : std::string(after) == "ascii" ? Filler(200, false)
                                                                           : Filler(201, true);
                const std::string text = Filler(offset, hanzi) + row.bytes + suffix;
                SCOPED_TRACE(std::string(hanzi ? "hanzi" : "ascii") + " filler, offset " +
                             std::to_string(offset) + ", then " + after);
                const bool plain = IsMultiByteUtf8Plain(text);
                ASSERT_EQ(plain, row.valid);
                const std::optional<Utf8Scan> whole = ScanUtf8Fast(text);
                ASSERT_TRUE(whole.has_value());
                EXPECT_EQ(whole->valid, row.valid);
                const std::optional<Utf8Scan> parts = ScanUtf8InParts(text, 64, 4);
                ASSERT_TRUE(parts.has_value());
                EXPECT_EQ(parts->valid, row.valid);
                if (row.valid) {
                    EXPECT_TRUE(whole->multiByte);
                    EXPECT_TRUE(parts->multiByte);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8ScanPlacementTest, testing::ValuesIn(kSequences),
                         test_support::RowName());

// Long texts, which the fast scan splits over threads in parts of 1 MiB, with a broken byte at
// a part's edge, inside a late part, or at the end.
struct LongRow {
    const char* name;
    std::size_t before;  // valid bytes before the sequence
    std::string bytes;
    std::size_t after;  // and after it
    bool valid;
};

constexpr std::size_t kMiB = std::size_t{1} << 20;

const LongRow kLongTexts[] = {
    {"AllValid", 9 * kMiB, "", 0, true},
    {"SurrogateAcrossFirstPartEdge", kMiB - 1, "\xED\xA0\x80", 8 * kMiB, false},
    {"ContinuationAtFirstPartEdge", kMiB, "\x80", 8 * kMiB, false},
    {"OverlongInLatePart", 7 * kMiB + 12345, "\xC0\xAF", 2 * kMiB, false},
    {"HanziAcrossLatePartEdge", 6 * kMiB - 2, "\xE6\x96\x87", 3 * kMiB, true},
    {"CutShortAtEnd", 9 * kMiB, "\xE4\xB8", 0, false},
    {"PastLastCodePointNearEnd", 9 * kMiB, "\xF4\x90\x80\x80", 5, false},
};

class Utf8ScanLongTest : public testing::TestWithParam<LongRow> {};

TEST_P(Utf8ScanLongTest, AgreesWithPlainScan) {
    if (!ScanUtf8Fast("").has_value()) {
        GTEST_SKIP() << "this processor has no fast scan";
    }
    const LongRow& row = GetParam();
    // Past the size from which the scan is split.
    const std::string text = Filler(row.before, true) + row.bytes + Filler(row.after, true);
    ASSERT_EQ(IsMultiByteUtf8Plain(text), row.valid);
    const std::optional<Utf8Scan> scan = ScanUtf8Fast(text);
    ASSERT_TRUE(scan.has_value());
    EXPECT_EQ(scan->valid, row.valid);
    EXPECT_EQ(platform::IsMultiByteUtf8(text), row.valid);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ScanLongTest, testing::ValuesIn(kLongTexts),
                         test_support::RowName());

// A text with no byte above 0x7F is valid and holds no multi-byte character, which is what
// keeps plain ASCII from declaring itself UTF-8.
TEST(Utf8ScanTest, AsciiIsValidWithoutMultiByte) {
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{1000}, 9 * kMiB}) {
        const std::optional<Utf8Scan> scan = ScanUtf8Fast(Filler(length, false));
        if (!scan) {
            GTEST_SKIP() << "this processor has no fast scan";
        }
        EXPECT_TRUE(scan->valid) << length;
        EXPECT_FALSE(scan->multiByte) << length;
        EXPECT_FALSE(platform::IsMultiByteUtf8(Filler(length, false))) << length;
    }
}

}  // namespace
