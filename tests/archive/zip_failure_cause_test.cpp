/*
 * Checks the text MinizipCause builds from the name of a call, its result code and the symbol of
 * that code. The call's name is the same in each row, so just the code and its symbol vary. A code
 * with no known symbol still shows its number, followed by "unknown result".
 */
#include "archive/zip_failure_cause.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct ResultRow {
    const char* name;
    // Holds minizip's UNZ_ codes and zlib's Z_ codes alike, as both arrive as one int.
    int result;
    const char* cause;
};

using test_support::PrintTo;

class MinizipCauseTest : public testing::TestWithParam<ResultRow> {};

TEST_P(MinizipCauseTest, NamesTheCallTheCodeAndItsName) {
    EXPECT_EQ(archive::MinizipCause("unzOpenCurrentFile", GetParam().result), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinizipCauseTest,
    testing::Values(
        ResultRow{"BadZipFile", UNZ_BADZIPFILE,
                  "unzOpenCurrentFile returned -103 (UNZ_BADZIPFILE)"},
        ResultRow{"CrcError", UNZ_CRCERROR, "unzOpenCurrentFile returned -105 (UNZ_CRCERROR)"},
        // A failed read of the archive file: minizip's UNZ_ERRNO is zlib's Z_ERRNO.
        ResultRow{"Errno", UNZ_ERRNO, "unzOpenCurrentFile returned -1 (UNZ_ERRNO)"},
        // Inflate's own results come through unzReadCurrentFile unchanged.
        ResultRow{"InflateDataError", Z_DATA_ERROR,
                  "unzOpenCurrentFile returned -3 (Z_DATA_ERROR)"},
        ResultRow{"Unknown", -999, "unzOpenCurrentFile returned -999 (unknown result)"}),
    test_support::RowName());

}  // namespace
