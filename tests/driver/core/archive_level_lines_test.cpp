// The archive-level lines' argument forms: what each accepts, and the error line and exit
// status of what it refuses. The rows touch no archive; the end-to-end scripts run the lines
// on real ones.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/core/archive_level_commands.h"
#include "driver/core/message_box_lines.h"
#include "driver/core/script_runner.h"
#include "tests/support/row_name.h"

namespace driver {
namespace {

using test_support::PrintTo;

struct LineRow {
    const char* name;
    std::string script;
    std::string transcript;
    int status;
};

class ArchiveLevelLinesTest : public testing::TestWithParam<LineRow> {};

// Runs the real archive-level commands from a string instead of a file. The whole output is
// compared, so an extra line fails the test as surely as a missing one.
TEST_P(ArchiveLevelLinesTest, PrintsOrRefuses) {
    std::ostringstream out;
    Transcript transcript(out);
    // Must live while the script runs: it turns message boxes into msgbox lines. The
    // ArchiveBeforeSetPath row relies on this, and as boxes and commands share one transcript, it
    // also checks that the box comes before the result line.
    MessageBoxLines boxes(transcript);
    CommandTable table;
    RegisterArchiveLevelCommands(table, transcript);
    std::istringstream in(GetParam().script);
    ScriptReader reader(in);
    EXPECT_EQ(RunScript(reader, table, transcript), GetParam().status);
    EXPECT_EQ(out.str(), GetParam().transcript);
}

// The longest text the commands accept. Rows that need one character too many append a single "a",
// which gives 260.
const std::string k259 = std::string(259, 'a');

// A line of the wrong shape ends with kExitParseError, while a well-formed line whose text is too
// long ends with kExitFailed. A trailing space counts as an empty argument: "name-bytes " is
// accepted and prints no bytes, "name-bytes" is refused for lacking its argument, and "global-info
// " is refused because that command takes none.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArchiveLevelLinesTest,
    testing::Values(
        LineRow{"NameBytesOfAscii", "name-bytes a b\n", "bytes\t612062\n", kExitDone},
        LineRow{"NameBytesOfEmptyText", "name-bytes \n", "bytes\t\n", kExitDone},
        LineRow{"NameBytesWithoutArgument", "name-bytes\n",
                "error\tline 1: expected: name-bytes TEXT\n", kExitParseError},
        // The program passes at most 259 characters; the driver refuses what it never passes.
        LineRow{"NameBytesOf259Characters", "name-bytes " + k259 + "\n",
                "bytes\t" +
                    [] {
                        // Builds the expected digits in a loop: "a" is byte 0x61, so 259
                        // characters give 518 hex digits with nothing between the pairs.
                        std::string hex;
                        for (int i = 0; i < 259; ++i) {
                            hex += "61";
                        }
                        return hex;
                    }() +
                    "\n",
                kExitDone},
        LineRow{"NameBytesOf260Characters", "name-bytes " + k259 + "a\n",
                "error\tline 1: a name or path of 260 characters is longer than the 259 the "
                "program passes\n",
                kExitFailed},
        LineRow{"OutputDirOf260Characters", "set-output-dir " + k259 + "a\n",
                "error\tline 1: a name or path of 260 characters is longer than the 259 the "
                "program passes\n",
                kExitFailed},
        LineRow{"DetectWithSpaces", "detect D6 D0 CE C4\n", "codepage\t936\n", kExitDone},
        LineRow{"DetectOfNoBytes", "detect \n", "codepage\t1\n", kExitDone},
        LineRow{"DetectOfBadHex", "detect D6D\n", "error\tline 1: not a hex byte string: D6D\n",
                kExitParseError},
        LineRow{"ToWideWithoutBytes", "to-wide 936\n", "error\tline 1: expected: to-wide CP HEX\n",
                kExitParseError},
        LineRow{"ToWideOfBadCodePage", "to-wide cp936 41\n",
                "error\tline 1: not a code page number: cp936\n", kExitParseError},
        LineRow{"PlaceholdersTakesNoArgument", "placeholders now\n",
                "error\tline 1: expected: placeholders\n", kExitParseError},
        LineRow{"GlobalInfoTakesNoArgument", "global-info \n",
                "error\tline 1: expected: global-info\n", kExitParseError},
        LineRow{"FindNthOfBadKind", "find-nth 1 folders \\*.*\n",
                "error\tline 1: expected: find-nth N dirs|files PATTERN\n", kExitParseError},
        LineRow{"FindNthOfBadNumber", "find-nth x files \\*.*\n",
                "error\tline 1: expected: find-nth N dirs|files PATTERN\n", kExitParseError},
        LineRow{"FindCardOfBadNumber", "find-card first\n",
                "error\tline 1: expected: find-card N\n", kExitParseError},
        // Before any set-path the archive's path is empty, which opens nothing.
        LineRow{"ArchiveBeforeSetPath", "global-info\n",
                "msgbox\tUnzip\tError opening ZIP file\terror\nresult\t0\tentries=0\tcomment=0\n",
                kExitDone}),
    test_support::RowName());

}  // namespace
}  // namespace driver
