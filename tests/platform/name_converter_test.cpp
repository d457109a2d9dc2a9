// The lossless name conversions: every byte string reads as a name that writes back to the
// same bytes, in each code page, and the escapes of bytes that no character takes.

#include "platform/name_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_pages.h"
#include "tests/support/row_name.h"

namespace {

class NameConverterTest : public testing::TestWithParam<std::uint32_t> {
  protected:
    std::unique_ptr<platform::NameConverter> m_names = platform::NameConverter::Create();
};

// Every one- and two-byte string and every three-byte string that starts with a lead byte:
// the bytes that no character takes, lone lead bytes, unassigned pairs and 0x5C trail bytes.
TEST_P(NameConverterTest, EveryShortByteStringRoundTrips) {
    ASSERT_TRUE(m_names);
    const std::uint32_t codePage = GetParam();
    int failures = 0;
    std::string bytes;
    const auto check = [&](const std::string& original) {
        const std::u16string name = m_names->ToName(original, codePage);
        const bool complete = m_names->FromName(name, codePage, bytes);
        if ((!complete || bytes != original) && ++failures <= 5) {
            ADD_FAILURE() << "bytes of length " << original.size() << " starting "
                          << static_cast<int>(static_cast<unsigned char>(original[0]));
        }
        // The separators of the name are exactly the '\' bytes that the base-name rules take
        // for separators.
        const auto* raw = reinterpret_cast<const unsigned char*>(original.data());
        std::size_t separators = 0;
        for (std::size_t i = 0; i < original.size();) {
            const std::size_t n = platform::NameCharLength(raw + i, original.size() - i, codePage);
            separators += n == 1 && raw[i] == '\\';
            i += n;
        }
        if (static_cast<std::size_t>(std::count(name.begin(), name.end(), u'\\')) != separators &&
            ++failures <= 5) {
            ADD_FAILURE() << "separators differ for bytes starting " << static_cast<int>(raw[0]);
        }
    };
    for (int a = 1; a < 256; ++a) {
        check(std::string(1, static_cast<char>(a)));
        for (int b = 1; b < 256; ++b) {
            check({static_cast<char>(a), static_cast<char>(b)});
            if (a >= 0x80) {
                check({static_cast<char>(a), static_cast<char>(b), '\\'});
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Bytes below 0x80 are the ASCII characters they are, alone and among others, in every code
// page: a path of such bytes may be widened without a table.
TEST_P(NameConverterTest, ReadsAsciiAsItself) {
    ASSERT_TRUE(m_names);
    std::string all;
    for (int c = 1; c < 0x80; ++c) {
        const std::string byte(1, static_cast<char>(c));
        EXPECT_EQ(m_names->ToName(byte, GetParam()), std::u16string(1, static_cast<char16_t>(c)))
            << "byte " << c;
        all += byte;
    }
    EXPECT_EQ(m_names->ToName(all, GetParam()), std::u16string(all.begin(), all.end()));
}

// Every row of the code page table.
std::vector<std::uint32_t> RowNumbers() {
    std::vector<std::uint32_t> numbers;
    for (const platform::CodePageRow& row : platform::kCodePageRows) {
        numbers.push_back(row.number);
    }
    return numbers;
}

INSTANTIATE_TEST_SUITE_P(CodePages, NameConverterTest, testing::ValuesIn(RowNumbers()),
                         [](const auto& info) { return "CodePage" + std::to_string(info.param); });

struct EscapeRow {
    const char* name;
    std::uint32_t codePage;
    std::string bytes;
    std::u16string wide;
};

using test_support::PrintTo;

class NameEscapeTest : public testing::TestWithParam<EscapeRow> {};

TEST_P(NameEscapeTest, Reads) {
    auto names = platform::NameConverter::Create();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->ToName(GetParam().bytes, GetParam().codePage), GetParam().wide);
}

// Byte fixtures: 81 30 and 82 30 are lone GBK lead bytes before '0'; B3 5C is Big5 "許";
// C3 A9 is UTF-8 "é".
INSTANTIATE_TEST_SUITE_P(
    Rows, NameEscapeTest,
    testing::Values(EscapeRow{"LoneLeadByte", 936,
                              "\x81"
                              "0.txt",
                              u"\xDC81"
                              u"0.txt"},
                    EscapeRow{"OtherLoneLeadByte", 936,
                              "\x82"
                              "0.txt",
                              u"\xDC82"
                              u"0.txt"},
                    EscapeRow{"LeadByteAtTheEnd", 936, "a\xC4", u"a\xDCC4"},
                    EscapeRow{"Big5Trail5C", 950, "\xB3\x5C", u"\u8A31"},
                    EscapeRow{"Latin1InUtf8", 65001, "caf\xE9", u"caf\xDCE9"},
                    EscapeRow{"Utf8", 65001, "\xC3\xA9\\x", u"\u00E9\\x"},
                    EscapeRow{"SeparatorStays", 936, "a\\b", u"a\\b"},
                    // 表示 in Shift-JIS (Python's cp932): its 0x5C is a
                    // trail byte, no separator.
                    EscapeRow{"ShiftJisTrail5C", 932, "\x95\x5C\x8E\xA6", u"\u8868\u793A"},
                    EscapeRow{"ShiftJisKana", 932, "\x83\x65\x83\x58", u"\u30C6\u30B9"},
                    // ED 40 and FA 5C are both U+7E8A, which writes back
                    // as FA 5C: ED 40 stands for its bytes.
                    EscapeRow{"ShiftJisDuplicate", 932, "\xED\x40\xFA\x5C", u"\xDCED\x40\u7E8A"},
                    // IBM's table reads 0x1A as U+001C; a name keeps it.
                    EscapeRow{"ControlAsItself", 932, "a\x1A\x83\x65", u"a\x1A\u30C6"},
                    EscapeRow{"Korean", 949, "\xC7\xD1\xB1\xB9", u"\uD55C\uAD6D"},
                    EscapeRow{"WesternDos", 850, "caf\x82", u"caf\u00E9"},
                    EscapeRow{"UsDos", 437, "\x9B\x1C", u"\u00A2\x1C"},
                    EscapeRow{"CyrillicDos", 866, "\x8F\xE0\xA8", u"\u041F\u0440\u0438"},
                    EscapeRow{"WesternWindows", 1252, "caf\xE9\x80", u"caf\u00E9\u20AC"}),
    test_support::RowName());

TEST(NameConverter, CharactersTheCodePageLacksAreNotWritten) {
    auto names = platform::NameConverter::Create();
    ASSERT_TRUE(names);
    std::string bytes;
    EXPECT_FALSE(names->FromName(u"\uD55C", 936, bytes));  // Hangul
    EXPECT_EQ(bytes, "?");
    EXPECT_TRUE(names->FromName(u"\uD55C", 65001, bytes));
    EXPECT_EQ(bytes, "\xED\x95\x9C");
    EXPECT_FALSE(names->FromName(u"\xD800", 65001, bytes));  // a lone surrogate, no escape
}

// One converter serves the whole process, the extraction's worker threads included: names read
// and written from several threads at once come out as they do one at a time.
TEST(NameConverter, ThreadsShareOneConverter) {
    auto names = platform::NameConverter::Create();
    ASSERT_TRUE(names);
    struct Work {
        std::uint32_t codePage;
        std::string bytes;    // a name with an undecodable byte, read and written back
        std::u16string wide;  // one character the code page lacks: not written
    };
    const std::vector<Work> work = {{936, "\xD6\xD0\xCE\xC4\x80.txt", u"\uD55C\u4E2D"},
                                    {950, "\xA4\xA4\xA4\xE5\xFF\\b", u"\u4E2D\uD55C"},
                                    {936, "\xB3\x5C\x81", u"a\uD55Cb"},
                                    {950, "\xA2\xCC\xB3\x5C", u"\uD55C"}};
    struct Expected {
        std::u16string name;
        std::string written;
    };
    std::vector<Expected> expected;
    for (const Work& w : work) {
        Expected e{names->ToName(w.bytes, w.codePage), {}};
        EXPECT_FALSE(names->FromName(w.wide, w.codePage, e.written));
        expected.push_back(std::move(e));
    }
    std::vector<int> mismatches(work.size(), 0);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < work.size(); ++t) {
            threads.emplace_back([&, t] {
                std::string written;
                for (int i = 0; i < 20000; ++i) {
                    const bool complete = names->FromName(work[t].wide, work[t].codePage, written);
                    if (names->ToName(work[t].bytes, work[t].codePage) != expected[t].name ||
                        complete || written != expected[t].written) {
                        ++mismatches[t];
                    }
                }
            });
        }
    }
    EXPECT_EQ(mismatches, std::vector<int>(work.size(), 0));
}

TEST(NameCharLength, StepsOverTrailBytes) {
    const auto* pair = reinterpret_cast<const unsigned char*>("\xB3\x5C");
    EXPECT_EQ(platform::NameCharLength(pair, 2, 950), 2u);
    EXPECT_EQ(platform::NameCharLength(pair, 2, 936), 2u);
    EXPECT_EQ(platform::NameCharLength(pair, 1, 936), 1u);
    EXPECT_EQ(platform::NameCharLength(pair, 2, 65001), 1u);
    const auto* lone = reinterpret_cast<const unsigned char*>("\x81\x30");
    EXPECT_EQ(platform::NameCharLength(lone, 2, 936), 1u);
}

}  // namespace
