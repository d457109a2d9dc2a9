/*
 * Checks two kinds of conversion between bytes and UTF-16. The text pair, Utf8ToUtf16 and
 * Utf16ToUtf8, replaces what it cannot convert and so loses it; the host name pair,
 * HostBytesToUtf16 and Utf16ToHostBytes, escapes such bytes so that a name comes back exactly.
 * Three tables share one row type, and an exhaustive loop over byte pairs backs up the host name
 * table.
 */
#include "platform/text_utf.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "tests/support/row_name.h"

namespace {

using platform::HostBytesToUtf16;
using platform::Utf16ToHostBytes;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// One row serves either direction: the decoding suite reads `bytes` as input and `wide` as the
// result, the encoding suite the reverse, and the host name suite checks both ways.
struct TextCase {
    const char* name;
    std::string bytes;
    std::u16string wide;
};

using test_support::PrintTo;

// Strict decoding: every maximal invalid subsequence becomes one U+FFFD.
class Utf8ToUtf16Test : public testing::TestWithParam<TextCase> {};

TEST_P(Utf8ToUtf16Test, Decodes) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().bytes), GetParam().wide);
}

// The number of U+FFFD shows where decoding resumes. E4 B8 is a good start of a three-byte
// character, so "\xE4\xB8z" gives one mark and keeps the z. In ED A0 80 the A0 may not follow ED,
// so each of the three bytes is marked alone; F4 90 80 80 gives four marks for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToUtf16Test,
    testing::Values(TextCase{"Ascii", "readme.txt", u"readme.txt"},
                    TextCase{"TwoByte", "caf\xC3\xA9", u"caf\u00E9"},
                    TextCase{"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
                    TextCase{"FourByteGivesPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    TextCase{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                    TextCase{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    TextCase{"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                    TextCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    TextCase{"BeyondLastCodePoint", "\xF4\x90\x80\x80",
                             u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    TextCase{"TruncatedAtEnd", "a\xE4\xB8", u"a\uFFFD"},
                    TextCase{"TruncatedBeforeAscii", "\xE4\xB8z", u"\uFFFDz"},
                    TextCase{"GbkBytesAreNotUtf8", "\xD6\xD0\xCE\xC4", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    TextCase{"BackslashStays", "a\\b", u"a\\b"}),
    test_support::RowName());

// Strict encoding: a lone surrogate becomes '?'.
class Utf16ToUtf8Test : public testing::TestWithParam<TextCase> {};

TEST_P(Utf16ToUtf8Test, Encodes) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().wide), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf16ToUtf8Test,
    testing::Values(TextCase{"Ascii", "readme.txt", u"readme.txt"},
                    TextCase{"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
                    TextCase{"Pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    TextCase{"LoneHigh", "a?b",
                             std::u16string(u"a\xD800"
                                            u"b")},
                    TextCase{"LoneLowAtEnd", "a?", std::u16string(u"a\xDC00")},
                    TextCase{"ReversedPair", "??", std::u16string(u"\xDC00\xD800")},
                    TextCase{"EscapeIsNotUnescaped", "?", std::u16string(u"\xDCE9")}),
    test_support::RowName());

// Host names: the escape each byte gets, and the way back.
class HostNameTest : public testing::TestWithParam<TextCase> {};

// A byte that is not part of valid UTF-8 becomes U+DC00 plus its value, so E9 is U+DCE9. The
// backslash is valid UTF-8 but is escaped too, as U+DC5C, so that a host name holding one brings
// no separator into the wide name.
TEST_P(HostNameTest, EscapesLosslessly) {
    EXPECT_EQ(HostBytesToUtf16(GetParam().bytes), GetParam().wide);
    EXPECT_EQ(Utf16ToHostBytes(GetParam().wide), GetParam().bytes);
    // Plain names are exactly those whose every byte stands for the code point of its value.
    const std::string& bytes = GetParam().bytes;
    std::u16string widened;
    for (const char byte : bytes) {
        // Without the cast a byte such as E9 would be sign-extended to U+FFE9 where char is
        // signed.
        widened.push_back(static_cast<unsigned char>(byte));
    }
    // "readme.txt" widens to its own wide form and is plain. "caf\xE9" widens to U+00E9 at the end
    // while the table has U+DCE9, so it is not; "a\\b" fails likewise through U+DC5C. The empty
    // name is plain.
    EXPECT_EQ(platform::IsPlainHostName(bytes), widened == GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostNameTest,
    testing::Values(
        TextCase{"Ascii", "readme.txt", u"readme.txt"},
        TextCase{"Utf8Chinese", "\xE4\xB8\xAD\xE6\x96\x87.txt", u"\u4E2D\u6587.txt"},
        TextCase{"GbkBytes", "\xD6\xD0\xCE\xC4.txt",
                 std::u16string(u"\xDCD6\xDCD0\xDCCE\xDCC4.txt")},
        TextCase{"Latin1Byte", "caf\xE9", std::u16string(u"caf\xDCE9")},
        TextCase{"Backslash", "a\\b",
                 std::u16string(u"a\xDC5C"
                                u"b")},
        // A Big5 character whose second byte is 0x5C: both bytes escaped, no separator left.
        TextCase{"Big5SecondByte5C", "\xA5\x5C", std::u16string(u"\xDCA5\xDC5C")},
        TextCase{"OverlongNul", "\xC0\x80", std::u16string(u"\xDCC0\xDC80")},
        // Must not decode to the lone surrogate U+DC80, which stands for the byte 0x80.
        TextCase{"EncodedSurrogate", "\xED\xB2\x80", std::u16string(u"\xDCED\xDCB2\xDC80")},
        TextCase{"BackslashFirst", "\\a",
                 std::u16string(u"\xDC5C"
                                u"a")},
        TextCase{"AsciiAfterAnEscape", "\xE9readme",
                 std::u16string(u"\xDCE9"
                                u"readme")},
        TextCase{
            "EveryAsciiByteButBackslash",
            "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13"
            "\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F !\"#$%&'()*+,-./0123456789:;<=>?"
            "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7F",
            u"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13"
            u"\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F !\"#$%&'()*+,-./0123456789:;<=>?"
            u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7F"},
        TextCase{"Empty", "", u""}),
    test_support::RowName());

// Only escapes that HostBytesToUtf16 can produce are turned back into bytes. U+D800 is a high
// surrogate, outside the escape range, and U+DC7F would stand for an ASCII byte that is passed
// through as it is. Accepting such units would let two wide names lead to one host name.
TEST(HostNameTest, LoneSurrogatesThatNoNameProducesBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToHostBytes(std::u16string(u"\xD800")), "?");
    EXPECT_EQ(Utf16ToHostBytes(std::u16string(u"\xDC41")), "?");  // 'A' is never escaped
    EXPECT_EQ(Utf16ToHostBytes(std::u16string(u"\xDC7F")), "?");
}

// Every pair of bytes (NUL excepted, as no host name holds one), between ASCII guards, comes
// back unchanged: no two host names share a device name.
TEST(HostNameTest, EveryTwoByteNameRoundTrips) {
    int failures = 0;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            // The guards show whether an incomplete sequence swallows a neighbour. C3 A9 is one
            // character, U+00E9, while A9 C3 becomes the two escapes U+DCA9 and U+DCC3; both must
            // leave x and y alone.
            const std::string name = {'x', static_cast<char>(a), static_cast<char>(b), 'y'};
            if (Utf16ToHostBytes(HostBytesToUtf16(name)) != name) {
                ++failures;
                ADD_FAILURE() << "bytes " << a << " " << b;
                // Ends the test at the sixth failure, as a broken conversion could otherwise
                // report up to 65,025 pairs.
                if (failures > 5) {
                    return;
                }
            }
        }
    }
}

}  // namespace
