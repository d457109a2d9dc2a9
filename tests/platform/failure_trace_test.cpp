/*
 * Pins the exact text of the line that reports a failure: fields joined by a colon and a space,
 * closed by one newline, with the cause built from an errno by a second helper.
 */
#include "platform/failure_trace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct LineRow {
    const char* name;
    const char* operation;
    const char* path;
    const char* cause;
    const char* line;
};

using test_support::PrintTo;

class FailureTraceLineTest : public testing::TestWithParam<LineRow> {};

TEST_P(FailureTraceLineTest, IsOneLineOfProgramOperationPathAndCause) {
    // The program name is the same for each row, so a row differs in its operation, path and
    // cause. The whole string is compared, closing newline included.
    const LineRow& row = GetParam();
    EXPECT_EQ(platform::FailureTraceLine("dunmere-unzip", row.operation, row.path, row.cause),
              row.line);
}

// An empty path shows as "(no path)", so the line keeps its four fields. Line breaks inside a
// field become a backslash and a letter, while quotes and UTF-8 bytes pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTraceLineTest,
    testing::Values(
        LineRow{"Plain", "Extract all", "/tmp/a.zip", "write failed: No space left on device",
                "dunmere-unzip: Extract all: /tmp/a.zip: write failed: No space left on device\n"},
        LineRow{"Utf8PathAsItIs", "Open", "/tmp/中文.zip", "cannot open: Permission denied",
                "dunmere-unzip: Open: /tmp/中文.zip: cannot open: Permission denied\n"},
        LineRow{"EmptyPath", "Clear workspace", "", "the workspace has no path",
                "dunmere-unzip: Clear workspace: (no path): the workspace has no path\n"},
        // A name may hold a newline; the failure still gives one line.
        LineRow{"NewlinesInsideAField", "Extract", "/tmp/a\nb.zip", "entry \"x\r\ny\"",
                "dunmere-unzip: Extract: /tmp/a\\nb.zip: entry \"x\\r\\ny\"\n"}),
    test_support::RowName());

TEST(FailureTraceTest, ErrnoCauseSaysWhatFailedAndErrnosText) {
    EXPECT_EQ(platform::ErrnoCause("write failed", ENOSPC),
              "write failed: No space left on device");
    EXPECT_EQ(platform::ErrnoCause("cannot open", ENOENT),
              "cannot open: No such file or directory");
    EXPECT_EQ(platform::ErrnoText(EACCES), "Permission denied");
}

}  // namespace
