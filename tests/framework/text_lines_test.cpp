// How the read-only text box splits a text into lines and reports it back: the line ends the
// edit box it replaces treated as such (CR LF, CR, LF, U+2029, U+FDD0, U+FDD1), the characters
// it reported differently (U+2028, U+00A0), and the pieces a very long line is shown in.

#include "framework/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using framework::BoxText;
using framework::TextLines;
using framework_test::Utf8;

struct LinesCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
    std::u16string reported;
};

using test_support::PrintTo;

std::vector<std::string> LinesOf(const std::u16string& text) {
    const TextLines lines(text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        out.push_back(Utf8(lines.Text(i)));
    }
    return out;
}

std::vector<std::string> Utf8All(const std::vector<std::u16string>& texts) {
    std::vector<std::string> out;
    for (const std::u16string& text : texts) {
        out.push_back(Utf8(text));
    }
    return out;
}

class TextLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(TextLinesTest, SplitsAndReportsAsTheEditBoxDid) {
    EXPECT_EQ(LinesOf(GetParam().text), Utf8All(GetParam().lines));
    EXPECT_EQ(Utf8(BoxText(GetParam().text)), Utf8(GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TextLinesTest,
    testing::Values(LinesCase{"Empty", u"", {u""}, u""},
                    LinesCase{"NoLineEnd", u"abc", {u"abc"}, u"abc"},
                    LinesCase{"CrLf", u"a\r\nb", {u"a", u"b"}, u"a\nb"},
                    LinesCase{"LoneCr", u"a\rb", {u"a", u"b"}, u"a\nb"},
                    LinesCase{"LoneLf", u"a\nb", {u"a", u"b"}, u"a\nb"},
                    LinesCase{"CrThenCrLf", u"a\r\r\nb", {u"a", u"", u"b"}, u"a\n\nb"},
                    LinesCase{"LfThenCr", u"a\n\rb", {u"a", u"", u"b"}, u"a\n\nb"},
                    LinesCase{"EndsInCrLf", u"end\r\n", {u"end", u""}, u"end\n"},
                    LinesCase{"OnlyLineEnds", u"\n\n", {u"", u"", u""}, u"\n\n"},
                    LinesCase{"ParagraphSeparator", u"a\u2029b", {u"a", u"b"}, u"a\nb"},
                    LinesCase{"FrameMarks", u"a\uFDD0b\uFDD1c", {u"a", u"b", u"c"}, u"a\nb\nc"},
                    // A line separator breaks the row, not the line, and reports as LF.
                    LinesCase{"LineSeparator", u"a\u2028b", {u"a\u2028b"}, u"a\nb"},
                    LinesCase{"NoBreakSpace", u"a\u00A0b", {u"a\u00A0b"}, u"a b"},
                    LinesCase{
                        "OtherControls", u"a\vb\fc\u0085d", {u"a\vb\fc\u0085d"}, u"a\vb\fc\u0085d"},
                    // Line ends found on both sides of an eight-unit block boundary.
                    LinesCase{"EndsAroundABlock",
                              u"1234567\n\r9abcdef\r\n",
                              {u"1234567", u"", u"9abcdef", u""},
                              u"1234567\n\n9abcdef\n"}),
    test_support::RowName());

TEST(TextLinesLongLine, IsShownInPiecesButReportedWhole) {
    const std::size_t piece = TextLines::kMaxShownLine;
    const std::u16string text = std::u16string(2 * piece + 5, u'x') + u"\nshort";
    const TextLines lines(text);
    ASSERT_EQ(lines.Count(), 4u);
    EXPECT_EQ(lines.Start(1), piece);
    EXPECT_EQ(lines.Start(2), 2 * piece);
    EXPECT_EQ(lines.Text(2).size(), 5u);
    EXPECT_EQ(Utf8(lines.Text(3)), "short");
    EXPECT_EQ(BoxText(text), text);
}

TEST(TextLinesLongLine, PieceNeverSplitsASurrogatePair) {
    const std::size_t piece = TextLines::kMaxShownLine;
    // U+20000 as a pair whose low half would open the second piece.
    const std::u16string text = std::u16string(piece - 1, u'x') + u"\U00020000" + u"yz";
    const TextLines lines(text);
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_EQ(lines.Start(1), piece - 1);
    EXPECT_EQ(Utf8(lines.Text(1)), "\xF0\xA0\x80\x80yz");
}

TEST(TextLinesLookup, FindsTheLineOfAnOffset) {
    const std::u16string text = u"ab\r\ncd\nef";
    const TextLines lines(text);
    ASSERT_EQ(lines.Count(), 3u);
    // Offsets on a line end belong to the line they end.
    const std::vector<std::size_t> expected = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        EXPECT_EQ(lines.LineOf(offset), expected[offset]) << "offset " << offset;
    }
    EXPECT_EQ(lines.End(0), 2u);
    EXPECT_EQ(lines.End(1), 6u);
    EXPECT_EQ(lines.End(2), 9u);
}

}  // namespace
