/*
 * Checks row by row that a host path becomes a file URL in which slashes and unreserved characters
 * stay and other bytes turn into percent escapes.
 */
#include "platform/file_url.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

namespace {

using test_support::PrintTo;

struct FileUrlRow {
    const char* name;
    std::string hostPath;
    std::string url;
};

// A '%' in a path must itself become %25, or it would read back as an escape. In new rows, a hex
// digit straight after a \x escape would be swallowed by it.
const FileUrlRow kFileUrlRows[] = {
    {"plain_ascii", "/home/me/a.txt", "file:///home/me/a.txt"},
    {"unreserved_kept", "/a-b_c.d~e/F9", "file:///a-b_c.d~e/F9"},
    {"space_and_separators", "/x y/a|b#c?d%e", "file:///x%20y/a%7Cb%23c%3Fd%25e"},
    // UTF-8 "中" is E4 B8 AD.
    {"utf8_name", "/tmp/\xE4\xB8\xAD.txt", "file:///tmp/%E4%B8%AD.txt"},
    // A GBK byte pair that is no UTF-8 keeps its bytes.
    {"bytes_that_are_not_utf8", "/tmp/\xD6\xD0", "file:///tmp/%D6%D0"},
    {"folder", "/srv/out/", "file:///srv/out/"},
};

class FileUrlTest : public testing::TestWithParam<FileUrlRow> {};

TEST_P(FileUrlTest, EncodesTheHostPath) {
    EXPECT_EQ(platform::FileUrlOfHostPath(GetParam().hostPath), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileUrlTest, testing::ValuesIn(kFileUrlRows),
                         test_support::RowName());

}  // namespace
