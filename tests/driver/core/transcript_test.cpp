#include "driver/core/transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace driver {
namespace {

using test_support::PrintTo;

struct EscapeRow {
    const char* name;
    std::string text;
    std::string written;
};

class EscapeFieldTest : public testing::TestWithParam<EscapeRow> {};

TEST_P(EscapeFieldTest, WritesTheField) {
    EXPECT_EQ(EscapeField(GetParam().text), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EscapeFieldTest,
    testing::Values(EscapeRow{"Plain", "Error opening ZIP file", "Error opening ZIP file"},
                    EscapeRow{"Empty", "", ""}, EscapeRow{"Tab", "a\tb", "a\\tb"},
                    EscapeRow{"Newline", "a\nb", "a\\nb"},
                    EscapeRow{"CarriageReturn", "a\r\n", "a\\r\\n"},
                    // A device path's separators must not read as escapes.
                    EscapeRow{"Backslash", "\\Temp\\a.txt", "\\\\Temp\\\\a.txt"},
                    EscapeRow{"BackslashBeforeT", "\\t", "\\\\t"},
                    EscapeRow{"Utf8Unchanged", "\xE4\xB8\xAD\xE6\x96\x87",
                              "\xE4\xB8\xAD\xE6\x96\x87"},
                    // The byte escapes of names as TranscriptText hands them over (the three
                    // bytes of U+DCE9 and of U+DC5C), and a character beside them (U+D55C).
                    EscapeRow{"NameByte", "caf\xED\xB3\xA9.txt", "caf\\xE9.txt"},
                    EscapeRow{"NameBackslashByte", "\xED\xB1\x9C", "\\x5C"},
                    EscapeRow{"HangulUnchanged", "\xED\x95\x9C", "\xED\x95\x9C"}),
    test_support::RowName());

// Splits a transcript line on its tabs and undoes the escapes, as a reader of the transcript
// would, so the test shows that every field comes back as it was given.
std::vector<std::string> ReadFields(std::string line) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    // Starts with one field because a line has one more field than it has tabs. Two tabs in a row
    // thus give an empty field instead of losing it.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            // Moves past the escaped character, so the second backslash of a pair is not taken for
            // the start of another escape.
            const char e = line[++i];
            // A character other than t, n or r stands for itself, which is how a doubled backslash
            // becomes a single one.
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST(TranscriptTest, LineJoinsEscapedFieldsWithTabs) {
    std::ostringstream out;
    Transcript transcript(out);
    transcript.Line({"msgbox", "r1ivuva", "Error opening ZIP file", "error"});
    EXPECT_EQ(out.str(), "msgbox\tr1ivuva\tError opening ZIP file\terror\n");
}

TEST(TranscriptTest, FieldsWithSeparatorsComeBackWhole) {
    // Puts each of the four escaped characters inside a field and adds an empty field between
    // others.
    const std::vector<std::string> fields{"found", "a\tb\\c", "", "two\nlines\r"};
    std::ostringstream out;
    Transcript transcript(out);
    transcript.Line(fields);
    const std::string written = out.str();
    // The newline inside "two\nlines" must be escaped, which leaves only the one that ends the
    // line.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
    EXPECT_EQ(ReadFields(written), fields);
}

TEST(TranscriptTest, ErrorIsAnErrorLine) {
    std::ostringstream out;
    Transcript transcript(out);
    // Quotation marks are not escaped, as they separate nothing.
    transcript.Error("line 2: unknown line \"x\"");
    EXPECT_EQ(out.str(), "error\tline 2: unknown line \"x\"\n");
}

}  // namespace
}  // namespace driver
