/*
 * Checks both conversions of platform::MultiLanguage, from code page bytes to UTF-16 and back. The
 * two sizes go both ways: the caller passes the source length and the destination capacity, and
 * reads back how much was consumed and written. Status 0 means the whole source was converted, 1
 * that the output was cut for lack of room, and a negative value that the call was refused. Tables
 * of rows cover short texts, and long texts in 936 and 950 are compared with a converter opened
 * directly from ICU.
 */
#include "platform/multi_language.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/support/text_dump.h"

namespace {

using test_support::HexBytes;
using test_support::HexUnits;

// Fixtures: D6 D0 CE C4 is "中文" (U+4E2D U+6587) in windows-936-2000, A4 A4 A4 E5 the same in
// windows-950-2000; E4 B8 AD is U+4E2D in UTF-8, F0 9F 98 80 is U+1F600.

class MultiLanguageServiceTest : public testing::Test {
  protected:
    // Each test gets a new service, so converter state cannot pass from one test to another. A
    // fatal failure here keeps the test body from running with a null service.
    void SetUp() override {
        m_service = platform::CreateMultiLanguage();
        ASSERT_NE(m_service, nullptr) << "ICU could not open the Chinese code pages";
    }
    std::unique_ptr<platform::MultiLanguage> m_service;
};

// The source and expectedConsumed count bytes, while capacity counts char16_t units. The field
// complete says whether the status must be 0.
struct ToUnicodeCase {
    const char* name;
    std::uint32_t codePage;
    std::string source;
    std::uint32_t capacity;
    std::u16string expected;
    std::uint32_t expectedConsumed;
    bool complete;
};

// Rows print as their names in test output.
using test_support::PrintTo;

class ServiceToUnicodeTest : public MultiLanguageServiceTest,
                             public testing::WithParamInterface<ToUnicodeCase> {};

TEST_P(ServiceToUnicodeTest, ConvertsWholeCharactersAndReportsSizes) {
    const ToUnicodeCase& row = GetParam();
    // Guard units after the capacity show any write past it.
    std::vector<char16_t> dest(row.capacity + 4, u'#');
    std::uint32_t mode = 0;
    auto sourceSize = static_cast<std::uint32_t>(row.source.size());
    std::uint32_t destSize = row.capacity;
    const long status = m_service->ConvertStringToUnicode(&mode, row.codePage, row.source.data(),
                                                          &sourceSize, dest.data(), &destSize);
    // The length is capped at the buffer's size, so a wrongly large destSize fails the comparison
    // instead of reading past the vector.
    const std::u16string written(dest.data(), std::min<std::size_t>(destSize, dest.size()));
    EXPECT_EQ(HexUnits(written), HexUnits(row.expected));
    EXPECT_EQ(sourceSize, row.expectedConsumed);
    EXPECT_EQ(status == 0, row.complete) << "status " << status;
    for (std::size_t i = row.capacity; i < dest.size(); ++i) {
        EXPECT_EQ(dest[i], u'#') << "unit " << i << " lies past the capacity";
    }
}

// With capacity 1, D6 D0 CE C4 gives U+4E2D and 2 bytes consumed; the second character stays
// unread. A surrogate pair that does not fit is not split: nothing is written or consumed. In code
// page 1 a byte that starts no valid UTF-8 sequence reads as Latin-1 by itself, and decoding
// resumes at the next byte, so FF E4 B8 AD gives U+00FF U+4E2D. The row with an embedded NUL
// passes explicit lengths, since a plain literal would end there; its lead byte becomes U+FFFD and
// the NUL is kept.
const ToUnicodeCase kToUnicodeCases[] = {
    {"Gbk", 936, "\xD6\xD0\xCE\xC4", 8, u"\u4E2D\u6587", 4, true},
    {"Big5", 950, "\xA4\xA4\xA4\xE5", 8, u"\u4E2D\u6587", 4, true},
    {"Big5BytesReadAsGbk", 936, "\xA4\xA4\xA4\xE5", 8, u"\u3044\u3085", 4, true},
    {"GbkExactCapacity", 936, "\xD6\xD0\xCE\xC4", 2, u"\u4E2D\u6587", 4, true},
    {"GbkCutBetweenCharacters", 936, "\xD6\xD0\xCE\xC4", 1, u"\u4E2D", 2, false},
    {"GbkZeroCapacity", 936, "\xD6\xD0", 0, u"", 0, false},
    {"GbkLeadBeforeTerminator", 936, std::string("\x41\xD6\0", 3), 8,
     std::u16string(u"\u0041\uFFFD\0", 3), 3, true},
    {"Cp1ValidUtf8", 1, "\xE4\xB8\xAD\x41", 8, u"\u4E2D\u0041", 4, true},
    {"Cp1InvalidPairIsLatin1", 1, "\xC3\x28", 8, u"\u00C3\u0028", 2, true},
    {"Cp1TruncatedSequence", 1, "\x41\xE4\xB8", 8, u"\u0041\u00E4\u00B8", 3, true},
    {"Cp1Overlong", 1, "\xC0\xAF", 8, u"\u00C0\u00AF", 2, true},
    {"Cp1EncodedSurrogate", 1, "\xED\xA0\x80", 8, u"\u00ED\u00A0\u0080", 3, true},
    {"Cp1InvalidByteBeforeValidSequence", 1, "\xFF\xE4\xB8\xAD", 8, u"\u00FF\u4E2D", 4, true},
    {"Cp1Supplementary", 1, "\xF0\x9F\x98\x80", 8, u"\U0001F600", 4, true},
    {"Cp1SupplementaryDoesNotFitOneUnit", 1, "\xF0\x9F\x98\x80", 1, u"", 0, false},
    {"Cp1CutAfterAscii", 1, "\x41\xE4\xB8\xAD", 1, u"\u0041", 1, false},
    {"OtherCodePageReadsLikeCp1", 1252, "\x41\xE9", 8, u"\u0041\u00E9", 2, true},
    {"EmptySource", 936, "", 8, u"", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, ServiceToUnicodeTest, testing::ValuesIn(kToUnicodeCases),
                         test_support::RowName());

// Here the units are swapped: capacity counts bytes and expectedConsumed counts UTF-16 units, so a
// supplementary character counts as 2.
struct FromUnicodeCase {
    const char* name;
    std::uint32_t codePage;
    std::u16string source;
    std::uint32_t capacity;
    std::string expected;
    std::uint32_t expectedConsumed;
    bool complete;
};

// Rows print as their names in test output.

class ServiceFromUnicodeTest : public MultiLanguageServiceTest,
                               public testing::WithParamInterface<FromUnicodeCase> {};

TEST_P(ServiceFromUnicodeTest, ConvertsWholeCharactersAndReportsSizes) {
    const FromUnicodeCase& row = GetParam();
    // Four guard bytes follow the capacity, as in the other direction.
    std::vector<char> dest(row.capacity + 4, '#');
    std::uint32_t mode = 0;
    auto sourceSize = static_cast<std::uint32_t>(row.source.size());
    std::uint32_t destSize = row.capacity;
    const long status = m_service->ConvertStringFromUnicode(&mode, row.codePage, row.source.data(),
                                                            &sourceSize, dest.data(), &destSize);
    const std::string written(dest.data(), std::min<std::size_t>(destSize, dest.size()));
    EXPECT_EQ(HexBytes(written), HexBytes(row.expected));
    EXPECT_EQ(sourceSize, row.expectedConsumed);
    EXPECT_EQ(status == 0, row.complete) << "status " << status;
    for (std::size_t i = row.capacity; i < dest.size(); ++i) {
        EXPECT_EQ(dest[i], '#') << "byte " << i << " lies past the capacity";
    }
}

const char16_t kLoneSurrogateThenX[] = {0xD800, u'x', 0};

// A character that the code page lacks gives one '?', even when it takes two units: U+1F600
// consumes 2 and writes 1 byte. For a cut, capacity 3 holds D6 D0 and has one byte left, too few
// for CE C4, so 2 bytes are written and 1 unit is consumed. Likewise in code page 1, capacity 5
// holds one three-byte character and not a second.
const FromUnicodeCase kFromUnicodeCases[] = {
    {"Gbk", 936, u"\u4E2D\u6587", 8, "\xD6\xD0\xCE\xC4", 2, true},
    {"Big5", 950, u"\u4E2D\u6587", 8, "\xA4\xA4\xA4\xE5", 2, true},
    {"GbkAscii", 936, u"readme.txt", 16, "readme.txt", 10, true},
    {"GbkUnrepresentableIsOneQuestionMark", 936, u"\u0E01", 8, "?", 1, true},
    {"Big5UnrepresentableIsOneQuestionMark", 950, u"\u0E01", 8, "?", 1, true},
    // With best-fit fallbacks U+00AA would come out as 'a', hiding the loss.
    {"GbkNoBestFitFallback", 936, u"\u00AA", 8, "?", 1, true},
    {"GbkSupplementaryIsOneQuestionMark", 936, u"\U0001F600", 8, "?", 2, true},
    {"GbkLoneSurrogate", 936, kLoneSurrogateThenX, 8, "?x", 2, true},
    {"GbkCutKeepsTrailByte", 936, u"\u4E2D\u6587", 3, "\xD6\xD0", 1, false},
    {"Big5NothingFits", 950, u"\u4E2D", 1, "", 0, false},
    {"Cp1Utf8", 1, u"\u4E2D\u00E9", 8, "\xE4\xB8\xAD\xC3\xA9", 2, true},
    {"Cp1LoneSurrogate", 1, kLoneSurrogateThenX, 8, "?x", 2, true},
    {"Cp1Supplementary", 1, u"\U0001F600", 8, "\xF0\x9F\x98\x80", 2, true},
    {"Cp1CutBetweenCharacters", 1, u"\u4E2D\u6587", 5, "\xE4\xB8\xAD", 1, false},
    {"OtherCodePageWritesLikeCp1", 65001, u"\u4E2D", 8, "\xE4\xB8\xAD", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, ServiceFromUnicodeTest, testing::ValuesIn(kFromUnicodeCases),
                         test_support::RowName());

TEST_F(MultiLanguageServiceTest, ACutConversionLeavesNothingBehindForTheNext) {
    // The cut leaves ICU holding output it could not write; the next call must not see it.
    const char16_t first[] = u"\u4E2D\u6587";
    std::uint32_t sourceSize = 2;
    std::uint32_t destSize = 3;
    char cut[3] = {};
    // The mode pointer may be null. U+4E2D takes 2 of the 3 bytes and U+6587 needs 2 more, so the
    // call stops after one character.
    m_service->ConvertStringFromUnicode(nullptr, 936, first, &sourceSize, cut, &destSize);
    ASSERT_EQ(destSize, 2u);

    const char16_t second[] = u"ab";
    // Both sizes were overwritten by the call before and must be set again.
    sourceSize = 2;
    destSize = 8;
    char next[8] = {};
    EXPECT_EQ(
        m_service->ConvertStringFromUnicode(nullptr, 936, second, &sourceSize, next, &destSize), 0);
    // Any byte held over from U+6587 would appear in front of "ab".
    EXPECT_EQ(HexBytes(std::string(next, destSize)), HexBytes("ab"));
}

// The nonzero word passed in must not disturb the conversion either, so the first unit is checked
// too.
TEST_F(MultiLanguageServiceTest, ModeWordIsHandedBackAsZero) {
    std::uint32_t mode = 7;
    std::uint32_t sourceSize = 2;
    std::uint32_t destSize = 4;
    char16_t dest[4] = {};
    m_service->ConvertStringToUnicode(&mode, 936, "\xD6\xD0", &sourceSize, dest, &destSize);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(dest[0], u'\u4E2D');
}

TEST_F(MultiLanguageServiceTest, RefusesMissingSizesAndBuffers) {
    std::uint32_t size = 2;
    char16_t wide[4] = {};
    EXPECT_LT(m_service->ConvertStringToUnicode(nullptr, 936, "ab", nullptr, wide, &size), 0);
    EXPECT_LT(m_service->ConvertStringToUnicode(nullptr, 936, "ab", &size, wide, nullptr), 0);

    std::uint32_t sourceSize = 2;
    std::uint32_t destSize = 4;
    // A null destination is refused, not taken as a request for the needed size, and both sizes
    // come back as 0.
    EXPECT_LT(
        m_service->ConvertStringToUnicode(nullptr, 936, "ab", &sourceSize, nullptr, &destSize), 0);
    EXPECT_EQ(sourceSize, 0u);
    EXPECT_EQ(destSize, 0u);

    sourceSize = 2;
    destSize = 4;
    EXPECT_LT(
        m_service->ConvertStringFromUnicode(nullptr, 936, u"ab", &sourceSize, nullptr, &destSize),
        0);
    EXPECT_EQ(destSize, 0u);
}

// Long texts are decoded from a table read out of ICU; ICU itself, set up the same way, is the
// reference for every byte sequence the table can meet.
class LongTextDecodingTest : public MultiLanguageServiceTest,
                             public testing::WithParamInterface<std::uint32_t> {
  protected:
    // offsets[i] is the index of the source byte at which the character of units[i] begins.
    struct Reference {
        std::u16string units;
        std::vector<std::int32_t> offsets;
    };

    static Reference DecodeWithIcu(std::uint32_t codePage, const std::string& bytes) {
        struct Closer {
            void operator()(UConverter* c) const { ucnv_close(c); }
        };
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, Closer> converter(
            ucnv_open(codePage == 936 ? "windows-936-2000" : "windows-950-2000", &status));
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
        ucnv_setFallback(converter.get(), false);
        Reference reference;
        // Two units per byte is more than the decoding needs, so ICU does not stop for lack of
        // room. Both vectors are trimmed below to what was written.
        reference.units.resize(bytes.size() * 2 + 4);
        reference.offsets.resize(reference.units.size());
        UChar* target = reference.units.data();
        const char* source = bytes.data();
        // The flush argument is true, so the lone lead byte at the end is decoded as a truncated
        // character instead of being held for a later call.
        ucnv_toUnicode(converter.get(), &target, target + reference.units.size(), &source,
                       bytes.data() + bytes.size(), reference.offsets.data(), true, &status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        reference.units.resize(static_cast<std::size_t>(target - reference.units.data()));
        reference.offsets.resize(reference.units.size());
        return reference;
    }

    // Every lead byte followed by every byte, then random bytes, then a lead byte with
    // nothing after it: well over the length at which the table takes over.
    static std::string EveryPairThenNoise() {
        std::string bytes;
        // 128 lead values times 256 second bytes, at 2 bytes each, make 65,536 bytes. The noise
        // adds 262,144 and the last lead byte 1, for 327,681 in all.
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            for (int next = 0; next <= 0xFF; ++next) {
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(next);
            }
        }
        // The fixed seed gives the same bytes on each run, so a failure can be repeated, and both
        // tests and both code pages get the same input.
        std::mt19937 random(950);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 256 * 1024; ++i) {
            bytes += static_cast<char>(byte(random));
        }
        bytes += '\xD6';
        return bytes;
    }
};

TEST_P(LongTextDecodingTest, MatchesIcuOnEverySequence) {
    const std::string bytes = EveryPairThenNoise();
    const Reference reference = DecodeWithIcu(GetParam(), bytes);
    std::vector<char16_t> dest(reference.units.size() + 4, u'#');
    auto sourceSize = static_cast<std::uint32_t>(bytes.size());
    auto destSize = static_cast<std::uint32_t>(dest.size());
    EXPECT_EQ(m_service->ConvertStringToUnicode(nullptr, GetParam(), bytes.data(), &sourceSize,
                                                dest.data(), &destSize),
              0);
    EXPECT_EQ(sourceSize, bytes.size());
    // Fatal, because the loop below indexes dest by the reference's length.
    ASSERT_EQ(destSize, reference.units.size());
    for (std::size_t i = 0; i < reference.units.size(); ++i) {
        // Stops at the first difference and names the byte it came from; one misread lead byte
        // could shift everything after it.
        ASSERT_EQ(dest[i], reference.units[i])
            << "unit " << i << ", from byte " << reference.offsets[i];
    }
}

TEST_P(LongTextDecodingTest, CutsAtACharacterAndReportsTheBytesUsed) {
    const std::string bytes = EveryPairThenNoise();
    const Reference reference = DecodeWithIcu(GetParam(), bytes);
    // Half of the reference's units, so the cut falls well inside the long text.
    const std::size_t capacity = reference.units.size() / 2;
    std::vector<char16_t> dest(capacity + 4, u'#');
    auto sourceSize = static_cast<std::uint32_t>(bytes.size());
    auto destSize = static_cast<std::uint32_t>(capacity);
    EXPECT_EQ(m_service->ConvertStringToUnicode(nullptr, GetParam(), bytes.data(), &sourceSize,
                                                dest.data(), &destSize),
              1);
    // Exact filling relies on no surrogate pair straddling the capacity; a cut between whole
    // characters would then write one unit fewer.
    ASSERT_EQ(destSize, capacity);
    // The first unit left out begins at the byte after the last one used, so its offset equals the
    // count consumed. For 41 D6 D0 with capacity 1 the offsets are 0 and 1, and 1 byte is used.
    EXPECT_EQ(sourceSize, static_cast<std::uint32_t>(reference.offsets[capacity]));
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(capacity),
                           reference.units.begin()));
    // The first guard unit must be untouched, since the conversion had more to write when it
    // stopped.
    EXPECT_EQ(dest[capacity], u'#');
}

INSTANTIATE_TEST_SUITE_P(CodePages, LongTextDecodingTest, testing::Values(936u, 950u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "Cp" + std::to_string(info.param);
                         });

}  // namespace
