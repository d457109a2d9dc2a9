// The text of a viewed file or a comment: the NUL cut, UTF-8 by its bytes, the Chinese detection
// over its window otherwise, and the conversion with the code page chosen.

#include "encoding/display_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/row_name.h"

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

}  // namespace
