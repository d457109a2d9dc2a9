// The text of a viewed file or a comment: the NUL cut, UTF-8 by its bytes, the Chinese detection
// over its window otherwise, and the conversion with the code page chosen.

#include "encoding/display_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "encoding/code_page_converter.h"
#include "platform/settings.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace {

using encoding::DetectionWindow;

struct TextRow {
    const char* name;
    std::string bytes;
    DetectionWindow window;
    std::int32_t codePage;
    std::u16string shown;
};

using test_support::PrintTo;

class DisplayTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(DisplayTextTest, ChoosesTheCodePageAndConverts) {
    const TextRow& row = GetParam();
    // The bytes are followed by their terminator, as a terminated mapping or buffer gives them.
    const std::string terminated = row.bytes + '\0';
    const std::span<const char> bytes(terminated.data(), row.bytes.size());
    const std::size_t capacity = encoding::DisplayTextCapacity(bytes);
    std::u16string wide(capacity + 4, u'#');
    const std::size_t shown = encoding::ConvertDisplayText(bytes, wide.data(), row.window);
    EXPECT_EQ(wide.substr(0, shown), row.shown);
    EXPECT_EQ(wide[shown], u'\0');
    EXPECT_EQ(wide[capacity], u'#') << "written past the capacity";
    const std::size_t length = capacity - 1;
    EXPECT_EQ(encoding::DisplayTextCodePage(terminated.data(), length, row.window), row.codePage);
}

// Byte fixtures: "中文" is D6 D0 CE C4 in GBK, A4 A4 A4 E5 in Big5, E4 B8 AD E6 96 87 in UTF-8.
// The UTF-8 bytes count one GBK pair (E4 B8) and no Big5 pair, so the detection alone would
// read them as GBK.
const std::string kLong = std::string(999, 'a') + "\xD6\xD0" + "\xA4\xA4\xA4\xE5\xA4\xA4\xA4\xE5";

INSTANTIATE_TEST_SUITE_P(
    Rows, DisplayTextTest,
    testing::Values(
        TextRow{"Utf8", "\xE4\xB8\xAD\xE6\x96\x87", DetectionWindow::FirstThousandBytes, 1,
                u"\u4E2D\u6587"},
        TextRow{"Utf8Comment", "\xE4\xB8\xAD\xE6\x96\x87", DetectionWindow::WholeText, 1,
                u"\u4E2D\u6587"},
        TextRow{"Gbk", "\xD6\xD0\xCE\xC4", DetectionWindow::FirstThousandBytes, 936,
                u"\u4E2D\u6587"},
        TextRow{"Big5", "\xA4\xA4\xA4\xE5", DetectionWindow::WholeText, 950, u"\u4E2D\u6587"},
        TextRow{"Ascii", "plain", DetectionWindow::FirstThousandBytes, 1, u"plain"},
        // Latin-1 e-acute is no UTF-8 and counts no pair: code page 1 reads it as Latin-1.
        TextRow{"Latin1IsNoUtf8", "caf\xE9", DetectionWindow::WholeText, 1, u"caf\u00E9"},
        TextRow{"NulCut", std::string("ab\0\xA4\xA4", 5), DetectionWindow::WholeText, 1, u"ab"},
        TextRow{"Empty", "", DetectionWindow::FirstThousandBytes, 1, u""},
        // The View dialog looks at 1,000 bytes: the GBK pair across the limit decides; a comment
        // is looked at whole, and its Big5 pairs outvote it.
        TextRow{"WindowOfAThousandBytes", kLong, DetectionWindow::FirstThousandBytes, 936,
                std::u16string(999, u'a') + u"\u4E2D\u3044\u3085\u3044\u3085"},
        TextRow{"WholeComment", kLong, DetectionWindow::WholeText, 950,
                std::u16string(999, u'a') + u"\u7B22\u4E2D\u6587\u4E2D\u6587"}),
    test_support::RowName());

// Texts from everywhere, each read under the code page of the open archive's names. Byte
// fixtures were made with Python's encoders (gbk, big5, cp932, cp949, cp1252, utf-16-le/be).
struct WorldRow {
    const char* name;
    std::string bytes;
    std::uint32_t namesCodePage;
    std::int32_t codePage;
    std::u16string shown;
    DetectionWindow window = DetectionWindow::FirstThousandBytes;
};

class DisplayTextFromEverywhereTest : public testing::TestWithParam<WorldRow> {
  protected:
    void SetUp() override { platform::FollowNameCodePage(GetParam().namesCodePage); }
    void TearDown() override { platform::FollowNameCodePage(936); }

    test_support::ScopedEnv m_codePage{"DUNMERE_ACP", std::nullopt};
};

TEST_P(DisplayTextFromEverywhereTest, ReadsTheTextInItsOwnCodePage) {
    const WorldRow& row = GetParam();
    const std::string terminated = row.bytes + '\0';
    const std::span<const char> bytes(terminated.data(), row.bytes.size());
    const std::size_t capacity = encoding::DisplayTextCapacity(bytes);
    std::u16string wide(capacity + 4, u'#');
    const std::size_t shown = encoding::ConvertDisplayText(bytes, wide.data(), row.window);
    EXPECT_EQ(wide.substr(0, shown), row.shown);
    EXPECT_EQ(wide[shown], u'\0');
    EXPECT_EQ(wide[capacity], u'#') << "written past the capacity";
    EXPECT_EQ(encoding::DisplayTextCodePage(terminated.data(), capacity - 1, row.window),
              row.codePage);
}

const std::string kAsciiHead = [] {
    std::string head;
    while (head.size() < 1500) {
        head += "int main() { return 0; }\n";
    }
    return head;
}();
const std::u16string kWideAsciiHead(kAsciiHead.begin(), kAsciiHead.end());

// 吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。 in Shift-JIS.
const std::string kShiftJis =
    "\x8C\xE1\x94y\x82\xCD\x94L\x82\xC5\x82\xA0\x82\xE9\x81"
    "B\x96\xBC\x91O\x82\xCD\x82\xDC\x82\xBE\x96\xB3\x82\xA2\x81"
    "B\x82\xC7\x82\xB1\x82\xC5\x90\xB6\x82\xEA\x82\xBD\x82\xA9\x82\xC6\x82\xF1\x82\xC6\x8C\xA9\x93"
    "\x96\x82"
    "\xAA\x82\xC2\x82\xA9\x82\xCA\x81"
    "B";
const std::u16string kJapanese =
    u"\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002\u540D\u524D\u306F\u307E\u3060\u7121"
    u"\u3044\u3002\u3069\u3053\u3067\u751F\u308C\u305F\u304B\u3068\u3093\u3068\u898B\u5F53"
    u"\u304C\u3064\u304B\u306C\u3002";
// 대한민국은 민주공화국이다. ... in code page 949.
const std::string kKorean =
    "\xB4\xEB\xC7\xD1\xB9\xCE\xB1\xB9\xC0\xBA \xB9\xCE\xC1\xD6\xB0\xF8\xC8\xAD\xB1\xB9\xC0\xCC\xB4"
    "\xD9. \xB4\xEB\xC7\xD1\xB9\xCE\xB1\xB9\xC0\xC7 \xC1\xD6\xB1\xC7\xC0\xBA \xB1\xB9\xB9\xCE\xBF"
    "\xA1\xB0\xD4 \xC0\xD6\xB0\xED, \xB8\xF0\xB5\xE7 \xB1\xC7\xB7\xC2\xC0\xBA \xB1\xB9\xB9\xCE\xC0"
    "\xB8\xB7\xCE\xBA\xCE\xC5\xCD \xB3\xAA\xBF\xC2\xB4\xD9.";
const std::u16string kHangul =
    u"\uB300\uD55C\uBBFC\uAD6D\uC740 \uBBFC\uC8FC\uACF5\uD654\uAD6D\uC774\uB2E4. \uB300\uD55C"
    u"\uBBFC\uAD6D\uC758 \uC8FC\uAD8C\uC740 \uAD6D\uBBFC\uC5D0\uAC8C \uC788\uACE0, \uBAA8\uB4E0 "
    u"\uAD8C\uB825\uC740 \uAD6D\uBBFC\uC73C\uB85C\uBD80\uD130 \uB098\uC628\uB2E4.";
// A French line in code page 1252 (\x9C is the ligature oe, which Latin-1 lacks).
const std::string kWestern =
    "Le c\x9Cur a ses raisons que la raison ne conna\xEEt point. \xC9l\xE8ve, d\xE9j\xE0, \xE9t"
    "\xE9, gar\xE7on, o\xF9, na\xEFve.";
const std::u16string kFrench =
    u"Le c\u0153ur a ses raisons que la raison ne conna\u00EEt point. \u00C9l\u00E8ve, "
    u"d\u00E9j\u00E0, \u00E9t\u00E9, gar\u00E7on, o\u00F9, na\u00EFve.";

INSTANTIATE_TEST_SUITE_P(
    Rows, DisplayTextFromEverywhereTest,
    testing::Values(
        // Two-hanzi GBK words whose pairs tie: the GBK names' code page reads them.
        WorldRow{"NiHaoInAGbkArchive", "\xC4\xE3\xBA\xC3", 936, 936, u"\u4F60\u597D"},
        WorldRow{"BaoGao", "\xB1\xA8\xB8\xE6", 936, 936, u"\u62A5\u544A"},
        WorldRow{"ChengGong", "\xB3\xC9\xB9\xA6", 936, 936, u"\u6210\u529F"},
        WorldRow{"BeiJingComment", "\xB1\xB1\xBE\xA9", 936, 936, u"\u5317\u4EAC",
                 DetectionWindow::WholeText},
        // The same bytes in a Big5 archive read as Big5 (C4 E3 BA C3 is 斕疑 there).
        WorldRow{"TieInABig5Archive", "\xC4\xE3\xBA\xC3", 950, 950, u"\u6595\u7591"},
        // Under UTF-8 names there is no two-byte code page to mend with: Latin-1, as before.
        WorldRow{"TieInAUtf8Archive", "\xC4\xE3\xBA\xC3", 65001, 1, u"\u00C4\u00E3\u00BA\u00C3"},
        // A source file whose first 1,000 bytes are ASCII: the window starts at its comment.
        WorldRow{"GbkAfterALongAsciiHead", kAsciiHead + "// \xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD",
                 65001, 936, kWideAsciiHead + u"// \u4E2D\u6587\u6CE8\u91CA"},
        WorldRow{"Utf8WithMark", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87", 936, 1, u"\u4E2D\u6587"},
        WorldRow{"Utf8MarkAlone", "\xEF\xBB\xBF", 936, 1, u""},
        WorldRow{"Utf8CutShort", "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96", 936, 1, u"\u4E2D\u6587\uFFFD"},
        // One lead byte after ASCII is no UTF-8 cut short: GBK may end so too.
        WorldRow{"LoneLeadAfterAscii", "ab\xE6", 936, 1, u"ab\u00E6"},
        WorldRow{"Utf16LittleEndian", std::string("\xFF\xFEH\0i\0-N\0\0x\0", 12), 936,
                 encoding::kUtf16LeCodePage, u"Hi\u4E2D"},
        WorldRow{"Utf16BigEndian", std::string("\xFE\xFF\0HN-\xD8=\xDE\0", 10), 936,
                 encoding::kUtf16BeCodePage, u"H\u4E2D\U0001F600"},
        WorldRow{"Utf16OddByte",
                 std::string("\xFF\xFE"
                             "A\0B",
                             5),
                 936, encoding::kUtf16LeCodePage, u"A\uFFFD"},
        WorldRow{"ShiftJis", kShiftJis, 936, 932, kJapanese},
        WorldRow{"ShiftJisInAJapaneseArchive", kShiftJis, 932, 932, kJapanese},
        WorldRow{"Korean", kKorean, 936, 949, kHangul},
        WorldRow{"Western", kWestern, 936, 1252, kFrench, DetectionWindow::WholeText}),
    test_support::RowName());

// A long text converted a stretch at a time, cut where its lines start (after LF, after a CR
// with no LF after it) and where a stretch's room runs out, gives what one conversion gives.
struct PartRow {
    const char* name;
    std::string bytes;
};

std::string EveryPairBetweenLineEnds(unsigned char leadFrom) {
    std::string bytes;
    for (int lead = leadFrom; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; trail += 3) {
            bytes += static_cast<char>(lead);
            bytes += trail == 0 ? 'x' : static_cast<char>(trail);
            bytes += trail % 2 == 0 ? "\n" : "\r\n";
        }
    }
    return bytes;
}

// The bytes of a string literal that holds NULs, without its terminator.
template <std::size_t N>
std::string Literal(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

class DisplayTextPartTest : public testing::TestWithParam<PartRow> {};

TEST_P(DisplayTextPartTest, StretchesGiveTheWholeConversion) {
    const std::string& bytes = GetParam().bytes;
    const std::string terminated = bytes + '\0';
    const std::span<const char> span(terminated.data(), bytes.size());
    std::u16string whole(encoding::DisplayTextCapacity(span), u'\0');
    whole.resize(encoding::ConvertDisplayText(span, whole.data(),
                                              encoding::DetectionWindow::FirstThousandBytes));

    const encoding::DisplayTextPlan plan =
        encoding::PlanDisplayText(span, encoding::DetectionWindow::FirstThousandBytes);
    EXPECT_LE(plan.begin + plan.length, span.size());
    EXPECT_EQ(plan.codePage,
              encoding::DisplayTextCodePage(terminated.data(), span.size(),
                                            encoding::DetectionWindow::FirstThousandBytes));
    // Cut after every line end; each stretch converted through rooms of 7 characters.
    const std::size_t unit = static_cast<std::size_t>(encoding::DisplayTextUnitBytes(plan));
    const char* text = terminated.data() + plan.begin;
    const auto endsLine = [&](std::size_t at) {
        const std::size_t low = unit == 2 && plan.codePage == encoding::kUtf16BeCodePage ? 1 : 0;
        const auto isByte = [&](char c) {
            return text[at + low] == c && (unit == 1 || text[at + 1 - low] == 0);
        };
        const bool lfNext = at + 2 * unit <= plan.length && text[at + unit + low] == '\n' &&
                            (unit == 1 || text[at + unit + 1 - low] == 0);
        return at + unit <= plan.length && (isByte('\n') || (isByte('\r') && !lfNext));
    };
    std::u16string pieces;
    std::size_t from = 0;
    while (from < plan.length) {
        std::size_t to = from;
        while (to + unit <= plan.length && !endsLine(to)) {
            to += unit;
        }
        to = std::min(to + unit, plan.length);
        while (from < to) {
            char16_t room[7];
            const encoding::DisplayTextPart part =
                encoding::ConvertDisplayTextPart(plan, span, from, to, room, std::size(room));
            ASSERT_GT(part.consumed, 0u) << "at byte " << from;
            pieces.append(room, part.written);
            from += part.consumed;
        }
    }
    EXPECT_EQ(pieces, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayTextPartTest,
    testing::Values(
        // GBK decides: every lead byte before every third byte, and before LF and CR LF, so a
        // lead byte meets every line end. The same from 0xA1 with Big5 deciding.
        PartRow{"GbkEveryPair", "\xD6\xD0\xCE\xC4\n" + EveryPairBetweenLineEnds(0x80)},
        PartRow{"Big5EveryPair", "\xA4\xA4\xA4\xE5\xA4\xA4\n" + EveryPairBetweenLineEnds(0xA1)},
        PartRow{"GbkLeadAtTheEnd", "\xD6\xD0\xCE\xC4\r\nend\xD6"},
        PartRow{"Utf8", "\xE4\xB8\xAD\xE6\x96\x87\r\n\xF0\x9F\x98\x80\xE2\x80\xA9x\rcut\xE4\xB8"},
        PartRow{"Latin1", "caf\xE9\r\n\xE9\xE9\n\xC3"},
        PartRow{"Utf8MarkAndCutShort", "\xEF\xBB\xBF\xE4\xB8\xAD\n\xE6\x96\x87\r\n\xE6\x96"},
        PartRow{"Utf16LittleEndian",
                Literal("\xFF\xFEH\0\r\0\n\0-N\x3D\xD8\0\xDE\r\0\0\xDCx\0\n\0\0\0hidden")},
        PartRow{"Utf16BigEndianOddByte", Literal("\xFE\xFF\0H\0\n\xD8\x3D\xDE\0\0\rN-\xD8")},
        PartRow{"ShiftJis",
                "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x8C\xE1\x94y\n"
                "\x82\xCD\x94L\x82\xC5\r\n\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82"}),
    test_support::RowName());

// A long text's first NUL ends it, wherever it falls among the parts the search is shared in
// (1 MiB each), also when later parts hold NULs too.
struct NulRow {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> nuls;
    std::size_t length;
};

constexpr std::size_t kMiB = std::size_t{1} << 20;

class LongTextNulTest : public testing::TestWithParam<NulRow> {};

TEST_P(LongTextNulTest, EndsTheTextAtTheFirstNul) {
    const NulRow& row = GetParam();
    std::string terminated(row.size + 1, 'a');
    terminated.back() = '\0';
    for (const std::size_t at : row.nuls) {
        terminated[at] = '\0';
    }
    const std::span<const char> bytes(terminated.data(), row.size);
    const encoding::DisplayTextPlan plan =
        encoding::PlanDisplayText(bytes, encoding::DetectionWindow::FirstThousandBytes);
    EXPECT_EQ(plan.begin, 0u);
    EXPECT_EQ(plan.length, row.length);
    EXPECT_EQ(encoding::DisplayTextCapacity(bytes), row.length + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongTextNulTest,
    testing::Values(NulRow{"NoNul", 3 * kMiB + 7, {}, 3 * kMiB + 7},
                    NulRow{"InFirstPart", 3 * kMiB, {100, 2 * kMiB}, 100},
                    NulRow{"LastOfFirstPart", 3 * kMiB, {kMiB - 1}, kMiB - 1},
                    NulRow{"FirstOfSecondPart", 3 * kMiB, {kMiB, 2 * kMiB + 1}, kMiB},
                    NulRow{"SeveralLateParts",
                           9 * kMiB,
                           {8 * kMiB + 3, 5 * kMiB / 2, 3 * kMiB / 2 + 9, 7 * kMiB},
                           3 * kMiB / 2 + 9},
                    NulRow{"LastByte", 3 * kMiB, {3 * kMiB - 1}, 3 * kMiB - 1}),
    test_support::RowName());

// A long UTF-8 text, whose validity is checked in parts on several threads: valid whole, cut
// short at its end, or broken far from its start, which makes it a text of the Chinese code
// pages again.
struct LongUtf8Row {
    const char* name;
    std::size_t brokenAt;  // where a continuation byte becomes ASCII; 0 for none
    std::size_t cutBytes;  // the bytes of the last character left off
    std::int32_t codePage;
    std::size_t cutTail;
};

class LongUtf8Test : public testing::TestWithParam<LongUtf8Row> {};

TEST_P(LongUtf8Test, IsReadAsItsBytesSay) {
    const LongUtf8Row& row = GetParam();
    std::string text;
    for (std::size_t i = 0; i < 3 * kMiB; ++i) {
        text += "\xE4\xB8\xAD";
    }
    if (row.brokenAt > 0) {
        text[row.brokenAt] = 'x';
    }
    text.resize(text.size() - row.cutBytes);
    const std::string terminated = text + '\0';
    const std::span<const char> bytes(terminated.data(), text.size());
    const encoding::DisplayTextPlan plan =
        encoding::PlanDisplayText(bytes, encoding::DetectionWindow::FirstThousandBytes);
    EXPECT_EQ(plan.codePage, row.codePage);
    EXPECT_EQ(plan.cutTail, row.cutTail);
    EXPECT_EQ(encoding::DisplayTextCodePage(terminated.data(), text.size(),
                                            encoding::DetectionWindow::FirstThousandBytes),
              row.codePage);
}

INSTANTIATE_TEST_SUITE_P(Texts, LongUtf8Test,
                         testing::Values(LongUtf8Row{"Whole", 0, 0, 1, 0},
                                         LongUtf8Row{"CutShort", 0, 1, 1, 2},
                                         LongUtf8Row{"BrokenInLatePart", 7 * kMiB + 1, 0, 936, 0},
                                         LongUtf8Row{"BrokenAtPartEdge", 4 * kMiB, 1, 936, 0}),
                         test_support::RowName());

// The box cuts a text's bytes after its line feeds and carriage returns: in the two-byte code
// pages no lead byte takes one as its trail, and no pair gives a character that ends a line.
class LineEndBytesTest : public testing::TestWithParam<std::int32_t> {};

TEST_P(LineEndBytesTest, AreNeverPartOfAPair) {
    std::string bytes;
    std::size_t lineEnds = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 1; trail <= 0xFF; ++trail) {
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
            lineEnds += trail == '\n' || trail == '\r';
            bytes += 'a';
        }
    }
    std::u16string wide(bytes.size() + 1, u'\0');
    const std::int32_t written = encoding::BytesToWide(
        wide.data(), bytes.c_str(), static_cast<std::int32_t>(wide.size()), GetParam());
    wide.resize(static_cast<std::size_t>(written - 1));
    const auto count = [&](char16_t c) {
        return static_cast<std::size_t>(std::count(wide.begin(), wide.end(), c));
    };
    EXPECT_EQ(count(u'\n') + count(u'\r'), lineEnds);
    EXPECT_EQ(count(u'\u2029') + count(u'\uFDD0') + count(u'\uFDD1'), 0u);
}

INSTANTIATE_TEST_SUITE_P(CodePages, LineEndBytesTest, testing::Values(936, 950, 932, 949));

}  // namespace
