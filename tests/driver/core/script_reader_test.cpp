#include "driver/core/script_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace driver {
namespace {

using test_support::PrintTo;

struct ReadLine {
    int number;
    std::string name;
    std::optional<std::string> argument;
    friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
    out << line.number << " [" << line.name << "]";
    if (line.argument) {
        out << " [" << *line.argument << "]";
    }
    return out;
}

std::vector<ReadLine> ReadAll(const std::string& script) {
    std::istringstream in(script);
    ScriptReader reader(in);
    std::vector<ReadLine> lines;
    while (auto line = reader.Next()) {
        lines.push_back({line->number, line->name, line->argument});
    }
    return lines;
}

struct ReaderRow {
    const char* name;
    std::string script;
    std::vector<ReadLine> lines;
};

class ScriptReaderTest : public testing::TestWithParam<ReaderRow> {};

TEST_P(ScriptReaderTest, ReadsTheActionLines) {
    EXPECT_EQ(ReadAll(GetParam().script), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptReaderTest,
    testing::Values(
        ReaderRow{"Empty", "", {}},
        ReaderRow{"NameOnly", "placeholders\n", {{1, "placeholders", std::nullopt}}},
        // The last argument runs to the end of the line, spaces and all.
        ReaderRow{"ArgumentKeepsSpaces",
                  "set-path \\My Documents\\a b.zip\n",
                  {{1, "set-path", "\\My Documents\\a b.zip"}}},
        ReaderRow{"NoNewlineAtEnd", "extract-all", {{1, "extract-all", std::nullopt}}},
        // Blank lines and comments are skipped, but still counted for error lines.
        ReaderRow{"SkipsBlankAndComments",
                  "# a comment\n\n   \n\t\nglobal-info\n#x\ncomment\n",
                  {{5, "global-info", std::nullopt}, {7, "comment", std::nullopt}}},
        ReaderRow{"CrLfLineEnds",
                  "detect D6D0\r\n\r\ncomment\r\n",
                  {{1, "detect", "D6D0"}, {3, "comment", std::nullopt}}},
        // A '#' that does not start the line is no comment.
        ReaderRow{"IndentedHashIsAnAction", " # x\n", {{1, "", "# x"}}},
        // A trailing space leaves an argument that is empty, not a missing one.
        ReaderRow{"TrailingSpaceGivesEmptyArgument", "name-bytes \n", {{1, "name-bytes", ""}}},
        ReaderRow{"TwoSpacesKeepTheSecond", "name-bytes  a\n", {{1, "name-bytes", " a"}}}),
    test_support::RowName());

}  // namespace
}  // namespace driver
