/*
 * Checks the code page converter at three levels. Table rows run conversions in both directions
 * through a default-built converter, compare the returned count and the written text, and look for
 * writes past the capacity. A second group gives the converter a recording service, so that the
 * sizes, mode and code page it hands over can be read back, including the second call after a cut
 * result. The last group calls the free functions, which take the code page with each call.
 * Throughout, the expected count includes the terminator, and zero means that nothing was written.
 */
#include "encoding/code_page_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/text_dump.h"

namespace {

using test_support::HexBytes;
using test_support::HexUnits;

// Fixtures: D6 D0 CE C4 is "中文" (U+4E2D U+6587) in windows-936-2000, A4 A4 A4 E5 the same in
// windows-950-2000 and "いゅ" (U+3044 U+3085) when read as windows-936-2000.

// --- Conversions through the real service -------------------------------------------------

struct ToUnicodeCase {
    const char* name;
    // The rows with code page 1 expect valid UTF-8 to be decoded, and one byte per unit when the
    // text is not valid UTF-8.
    std::uint32_t codePage;
    std::string source;  // converted up to its terminator
    std::int32_t capacity;
    std::u16string expected;  // everything written, terminator included
};

// Rows print as their names in test output.
using test_support::PrintTo;

class ConvertToUnicodeTest : public testing::TestWithParam<ToUnicodeCase> {};

TEST_P(ConvertToUnicodeTest, WritesTerminatedTextAndCountsIt) {
    const ToUnicodeCase& row = GetParam();
    encoding::CCodePageConverter converter;
    converter.SetCodePage(row.codePage);
    // Four extra units marked '#' reveal a write past the capacity. The clamp matters for the row
    // with capacity -3: cast directly to size_t it would become a huge size, while clamped it
    // gives a buffer of 4.
    std::vector<char16_t> dest(static_cast<std::size_t>(std::max(row.capacity, 0)) + 4, u'#');
    const std::int32_t result =
        converter.ConvertToUnicode(row.source.c_str(), 0, dest.data(), row.capacity);
    // A wrong count ends the row here, before the text is compared.
    ASSERT_EQ(result, static_cast<std::int32_t>(row.expected.size()));
    EXPECT_EQ(HexUnits(std::u16string(dest.data(), row.expected.size())), HexUnits(row.expected));
    // A cut conversion may leave units of its first attempt after the terminator, but never
    // beyond the capacity.
    for (std::size_t i = std::max(row.capacity, 0); i < dest.size(); ++i) {
        EXPECT_EQ(dest[i], u'#') << "unit " << i << " lies past the capacity";
    }
}

// Makes the terminator part of the string's size, so that size() can serve as the expected count.
// Terminated(u"") has size 1, a lone terminator, while a plain u"" has size 0 and stands for
// nothing written.
std::u16string Terminated(std::u16string text) {
    text.push_back(u'\0');
    return text;
}

// The capacity rows keep room for the terminator and drop whole characters. Two hanzi need 3
// units: capacity 3 takes both, capacity 2 takes U+4E2D and the terminator. The four UTF-8 bytes
// F0 9F 98 80 become a surrogate pair, which needs 3 units with its terminator, so capacity 2
// leaves an empty text and a count of 1 rather than half a pair.
const ToUnicodeCase kToUnicodeCases[] = {
    {"Gbk", 936, "\xD6\xD0\xCE\xC4", 16, Terminated(u"\u4E2D\u6587")},
    {"Big5", 950, "\xA4\xA4\xA4\xE5", 16, Terminated(u"\u4E2D\u6587")},
    {"EmptyText", 936, "", 4, Terminated(u"")},
    {"Cp1Ascii", 1, "readme", 16, Terminated(u"readme")},
    {"Cp1InvalidUtf8IsLatin1", 1, "\xC3\x28\xE9", 16, Terminated(u"\u00C3\u0028\u00E9")},
    {"Cp1ValidUtf8", 1, "\xE4\xB8\xAD", 16, Terminated(u"\u4E2D")},
    {"GbkLeadBeforeTerminator", 936, "\x41\xD6", 16, Terminated(u"\u0041\uFFFD")},
    {"ExactCapacity", 936, "\xD6\xD0\xCE\xC4", 3, Terminated(u"\u4E2D\u6587")},
    {"CapacityOneShortKeepsWholeCharacters", 936, "\xD6\xD0\xCE\xC4", 2, Terminated(u"\u4E2D")},
    {"CapacityOneIsLoneTerminator", 936, "\xD6\xD0", 1, Terminated(u"")},
    {"SurrogatePairIsNotSplit", 1, "\xF0\x9F\x98\x80", 2, Terminated(u"")},
    {"ZeroCapacityWritesNothing", 936, "\xD6\xD0", 0, u""},
    {"NegativeCapacityWritesNothing", 936, "\xD6\xD0", -3, u""},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConvertToUnicodeTest, testing::ValuesIn(kToUnicodeCases),
                         test_support::RowName());

struct FromUnicodeCase {
    const char* name;
    std::uint32_t codePage;
    std::u16string source;  // converted up to its terminator
    std::int32_t capacity;
    std::string expected;  // everything written, terminator included
};

// Rows print as their names in test output.

class ConvertFromUnicodeTest : public testing::TestWithParam<FromUnicodeCase> {};

TEST_P(ConvertFromUnicodeTest, WritesTerminatedBytesAndCountsThem) {
    const FromUnicodeCase& row = GetParam();
    encoding::CCodePageConverter converter;
    converter.SetCodePage(row.codePage);
    // Same guard as for the wide direction, but capacity and count are in bytes here, so a hanzi
    // in GBK or Big5 takes two of them.
    std::vector<char> dest(static_cast<std::size_t>(std::max(row.capacity, 0)) + 4, '#');
    const std::int32_t result =
        converter.ConvertFromUnicode(row.source.c_str(), 0, dest.data(), row.capacity);
    ASSERT_EQ(result, static_cast<std::int32_t>(row.expected.size()));
    EXPECT_EQ(HexBytes(std::string(dest.data(), row.expected.size())), HexBytes(row.expected));
    for (std::size_t i = std::max(row.capacity, 0); i < dest.size(); ++i) {
        EXPECT_EQ(dest[i], '#') << "byte " << i << " lies past the capacity";
    }
}

std::string TerminatedBytes(std::string text) {
    text.push_back('\0');
    return text;
}

const char16_t kLoneSurrogate[] = {0xD800, 0};

// With capacity 4, three bytes remain beside the terminator: D6 D0 fits, the next pair would not,
// and the count is 3. In the last row the UTF-8 character alone fills all 3 bytes, so only the
// terminator is written and the count is 1.
const FromUnicodeCase kFromUnicodeCases[] = {
    {"Gbk", 936, u"\u4E2D\u6587", 16, TerminatedBytes("\xD6\xD0\xCE\xC4")},
    {"Big5", 950, u"\u4E2D\u6587", 16, TerminatedBytes("\xA4\xA4\xA4\xE5")},
    {"GbkAsciiName", 936, u"readme.txt", 520, TerminatedBytes("readme.txt")},
    // One byte for a character above 0xFF: the count shows the loss.
    {"UnrepresentableIsOneQuestionMark", 936, u"a\u0E01", 16, TerminatedBytes("a?")},
    {"EmptyText", 950, u"", 4, TerminatedBytes("")},
    {"Cp1Utf8", 1, u"\u4E2D", 16, TerminatedBytes("\xE4\xB8\xAD")},
    {"Cp1LoneSurrogate", 1, kLoneSurrogate, 16, TerminatedBytes("?")},
    {"CapacityTooSmallKeepsWholeCharacters", 936, u"\u4E2D\u6587", 4, TerminatedBytes("\xD6\xD0")},
    {"Cp1CapacityTooSmallForOneCharacter", 1, u"\u4E2D", 3, TerminatedBytes("")},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConvertFromUnicodeTest, testing::ValuesIn(kFromUnicodeCases),
                         test_support::RowName());

// The length counts source units, here bytes: 2 covers one GBK character, and the result of 2 is
// that character plus a terminator that the source does not have at that place.
TEST(CodePageConverter, ExplicitLengthEndsTheTextThere) {
    encoding::CCodePageConverter converter;
    converter.SetCodePage(936);
    char16_t dest[8] = {};
    // Only the first character is asked for; the result still ends with a terminator.
    EXPECT_EQ(converter.ConvertToUnicode("\xD6\xD0\xCE\xC4", 2, dest, 8), 2);
    EXPECT_EQ(HexUnits(std::u16string(dest, 2)), HexUnits(Terminated(u"\u4E2D")));
}

// --- The converter's use of the service --------------------------------------------------

struct ServiceCall {
    std::uint32_t modeOnEntry;
    std::uint32_t codePage;
    std::uint32_t sourceSize;
    std::uint32_t destSize;
};

// Widens or narrows unit by unit and records every call; `limit` caps how many units it
// writes, standing in for a capacity that cuts the text short.
class RecordingService : public platform::MultiLanguage {
  public:
    // The list belongs to the test. The converter takes over the service through a unique_ptr, so
    // this pointer is how the test still sees the calls, and the list must outlive the last
    // conversion.
    explicit RecordingService(std::vector<ServiceCall>* calls) : m_calls(calls) {}

    long ConvertStringToUnicode(std::uint32_t* mode, std::uint32_t codePage, const char* source,
                                std::uint32_t* sourceSize, char16_t* dest,
                                std::uint32_t* destSize) override {
        return Copy(mode, codePage, source, sourceSize, dest, destSize);
    }
    long ConvertStringFromUnicode(std::uint32_t* mode, std::uint32_t codePage,
                                  const char16_t* source, std::uint32_t* sourceSize, char* dest,
                                  std::uint32_t* destSize) override {
        return Copy(mode, codePage, source, sourceSize, dest, destSize);
    }

  private:
    template <typename From, typename To>
    long Copy(std::uint32_t* mode, std::uint32_t codePage, const From* source,
              std::uint32_t* sourceSize, To* dest, std::uint32_t* destSize) {
        // Recorded before the sizes are overwritten below, so each entry holds what the converter
        // asked for and not what it got.
        m_calls->push_back({*mode, codePage, *sourceSize, *destSize});
        // "abc" with its terminator is 4 units; with room for 10 all 4 are copied, terminator
        // included. When the room is smaller than the source, the copy stops there and no
        // terminator is added.
        const std::uint32_t n = std::min(*sourceSize, *destSize);
        for (std::uint32_t i = 0; i < n; ++i) {
            dest[i] = static_cast<To>(source[i]);
        }
        *sourceSize = n;
        *destSize = n;
        // A cut text also returns zero, so the cut shows only in the sizes and the missing
        // terminator.
        return 0;
    }

    std::vector<ServiceCall>* m_calls;
};

class ConverterProtocolTest : public testing::Test {
  protected:
    ConverterProtocolTest() : m_converter(std::make_unique<RecordingService>(&m_calls)) {}
    // Declared before m_converter, so it is built first and destroyed last, while the service
    // holds its address.
    std::vector<ServiceCall> m_calls;
    encoding::CCodePageConverter m_converter;
};

TEST_F(ConverterProtocolTest, HandsTheTextWithItsTerminatorAndTheWholeCapacity) {
    m_converter.SetCodePage(950);
    char16_t dest[10] = {};
    EXPECT_EQ(m_converter.ConvertToUnicode("abc", 0, dest, 10), 4);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].modeOnEntry, 0u);
    EXPECT_EQ(m_calls[0].codePage, 950u);
    EXPECT_EQ(m_calls[0].sourceSize, 4u);
    EXPECT_EQ(m_calls[0].destSize, 10u);
    EXPECT_EQ(std::u16string(dest), u"abc");
}

TEST_F(ConverterProtocolTest, ExplicitLengthIsHandedWithOneMore) {
    m_converter.SetCodePage(936);
    char dest[10] = {};
    // The NUL inside shows that an explicit length is not shortened at the first terminator: 7
    // units are asked for and 8 are handed over, the eighth being the literal's own terminator.
    const char16_t text[] = u"abc\0def";
    m_converter.ConvertFromUnicode(text, 7, dest, 10);
    ASSERT_FALSE(m_calls.empty());
    EXPECT_EQ(m_calls[0].sourceSize, 8u);
}

// Going back to 936 at the end would expose a converter that held on to an earlier page.
TEST_F(ConverterProtocolTest, EachConversionUsesTheLastCodePageSet) {
    char dest[8] = {};
    for (const std::uint32_t codePage : {936u, 950u, 1u, 936u}) {
        m_converter.SetCodePage(codePage);
        m_converter.ConvertFromUnicode(u"a", 0, dest, 8);
    }
    ASSERT_EQ(m_calls.size(), 4u);
    EXPECT_EQ(m_calls[0].codePage, 936u);
    EXPECT_EQ(m_calls[1].codePage, 950u);
    EXPECT_EQ(m_calls[2].codePage, 1u);
    EXPECT_EQ(m_calls[3].codePage, 936u);
}

// Eight letters and a terminator do not fit in 4 units, so the first call yields "abcd" with no
// end. The second call offers 8 source units, without the terminator, and room for 3; it yields
// "abc", the converter puts the terminator at index 3, and the count is 4.
TEST_F(ConverterProtocolTest, ACutResultIsConvertedAgainOneShorterAndTerminated) {
    m_converter.SetCodePage(936);
    char16_t dest[6];
    std::fill(std::begin(dest), std::end(dest), u'#');
    EXPECT_EQ(m_converter.ConvertToUnicode("abcdefgh", 0, dest, 4), 4);
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_EQ(m_calls[1].sourceSize, 8u);
    EXPECT_EQ(m_calls[1].destSize, 3u);
    EXPECT_EQ(std::u16string(dest, 4), std::u16string(u"abc\0", 4));
    // The buffer is longer than the stated capacity of 4, so this unit must still hold its mark.
    EXPECT_EQ(dest[4], u'#');
}

TEST(CodePageConverter, StartsOnTheAnsiCodePage) {
    std::vector<ServiceCall> calls;
    // Held by pointer so that it can be built inside the scope of the setting and used after that
    // scope has ended.
    std::unique_ptr<encoding::CCodePageConverter> converter;
    {
        // The converter takes the code page when it starts; the setting is gone again before
        // it converts.
        const test_support::ScopedEnv codePage("DUNMERE_ACP", "950");
        converter = std::make_unique<encoding::CCodePageConverter>(
            std::make_unique<RecordingService>(&calls));
    }
    char16_t dest[4] = {};
    converter->ConvertToUnicode("a", 0, dest, 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].codePage, 950u);
}

// No service is needed, since setting the page converts nothing; even 0 and the largest 32-bit
// value return 1.
TEST(CodePageConverter, SetCodePageAcceptsAnyValue) {
    encoding::CCodePageConverter converter(nullptr);
    for (const std::uint32_t codePage : {0u, 1u, 936u, std::numeric_limits<std::uint32_t>::max()}) {
        EXPECT_EQ(converter.SetCodePage(codePage), 1) << codePage;
    }
}

// A missing service still leaves a valid empty string: one terminator, count 1, and the rest of
// the buffer untouched. With capacity 0 there is no room even for that, so the count is 0.
TEST(CodePageConverter, WithoutServiceGivesEmptyTerminatedText) {
    encoding::CCodePageConverter converter(nullptr);
    converter.SetCodePage(936);
    char16_t wide[3] = {u'#', u'#', u'#'};
    EXPECT_EQ(converter.ConvertToUnicode("\xD6\xD0", 0, wide, 3), 1);
    EXPECT_EQ(wide[0], u'\0');
    EXPECT_EQ(wide[1], u'#');

    char bytes[3] = {'#', '#', '#'};
    EXPECT_EQ(converter.ConvertFromUnicode(u"\u4E2D", 0, bytes, 3), 1);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(bytes[1], '#');

    char untouched = '#';
    EXPECT_EQ(converter.ConvertFromUnicode(u"a", 0, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

// --- The free functions over g_converter ---------------------------------------------------

TEST(BytesToWide, EachCallUsesItsOwnCodePage) {
    // Both pages read these four bytes as two characters, so the count is 3 each time and only the
    // units tell which page was used. The third call repeats the first to show that 936 did not
    // stick.
    const char* big5 = "\xA4\xA4\xA4\xE5";
    char16_t dest[8] = {};
    EXPECT_EQ(encoding::BytesToWide(dest, big5, 8, 950), 3);
    EXPECT_EQ(HexUnits(dest), HexUnits(u"\u4E2D\u6587"));
    EXPECT_EQ(encoding::BytesToWide(dest, big5, 8, 936), 3);
    EXPECT_EQ(HexUnits(dest), HexUnits(u"\u3044\u3085"));
    EXPECT_EQ(encoding::BytesToWide(dest, big5, 8, 950), 3);
    EXPECT_EQ(HexUnits(dest), HexUnits(u"\u4E2D\u6587"));
}

TEST(BytesToWide, EmptyTextIsALoneTerminator) {
    char16_t dest[2] = {u'#', u'#'};
    EXPECT_EQ(encoding::BytesToWide(dest, "", 2, 1), 1);
    EXPECT_EQ(dest[0], u'\0');
    EXPECT_EQ(dest[1], u'#');
}

// Both pages give four bytes and a terminator, hence 5 twice; the bytes themselves tell the pages
// apart.
TEST(WideToBytes, CountsTheTerminator) {
    char dest[8] = {};
    EXPECT_EQ(encoding::WideToBytes(dest, u"\u4E2D\u6587", 8, 936), 5);
    EXPECT_EQ(HexBytes(dest), HexBytes("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(encoding::WideToBytes(dest, u"\u4E2D\u6587", 8, 950), 5);
    EXPECT_EQ(HexBytes(dest), HexBytes("\xA4\xA4\xA4\xE5"));
}

}  // namespace
