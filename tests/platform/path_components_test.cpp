// A device path cut at its last separator, for callers that resolve a folder once and then only
// the leaf of each path in it: where the cut is allowed, the path's components are the folder's
// followed by the leaf and the path names no folder, exactly as splitting the whole path gives;
// where it is not (a folder ending, ".", "..", a NUL), the whole path must be resolved.

#include "platform/path_components.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace {

struct LeafRow {
    const char* name;
    std::u16string path;
    std::optional<std::u16string> directory;  // none when the path may not be cut
    std::u16string leaf;
};

using test_support::PrintTo;

class SplitPlainLeafTest : public testing::TestWithParam<LeafRow> {};

TEST_P(SplitPlainLeafTest, CutsOnlyWhereTheWholeSplitAgrees) {
    const LeafRow& row = GetParam();
    const auto split = platform::SplitPlainLeaf(row.path);
    ASSERT_EQ(split.has_value(), row.directory.has_value());
    if (!split) {
        return;
    }
    EXPECT_EQ(split->directory, *row.directory);
    EXPECT_EQ(split->leaf, row.leaf);
    EXPECT_TRUE(platform::IsPlainDeviceComponent(split->leaf));
    // What resolving the folder once and the leaf on its own stands for.
    std::vector<std::u16string_view> pieces = platform::DeviceComponents(split->directory);
    pieces.push_back(split->leaf);
    EXPECT_EQ(platform::DeviceComponents(row.path), pieces);
    EXPECT_FALSE(platform::DevicePathEndsInDirectory(row.path));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPlainLeafTest,
    testing::Values(LeafRow{"FileInAFolder", u"\\a\\b.txt", u"\\a\\", u"b.txt"},
                    LeafRow{"NoSeparator", u"b.txt", u"", u"b.txt"},
                    LeafRow{"RootFile", u"\\b", u"\\", u"b"},
                    LeafRow{"SlashSeparator", u"\\a/b.txt", u"\\a/", u"b.txt"},
                    LeafRow{"DoubledSeparator", u"\\a\\\\b.txt", u"\\a\\\\", u"b.txt"},
                    LeafRow{"DotFolder", u"\\a\\.\\b.txt", u"\\a\\.\\", u"b.txt"},
                    LeafRow{"DotDotFolder", u"\\a\\..\\b.txt", u"\\a\\..\\", u"b.txt"},
                    LeafRow{"DotDotAboveTheRoot", u"..\\..\\b", u"..\\..\\", u"b"},
                    LeafRow{"ThreeDotsIsAName", u"\\a\\...", u"\\a\\", u"..."},
                    LeafRow{"DotStartsAName", u"\\a\\.b", u"\\a\\", u".b"},
                    LeafRow{"EscapedBackslashIsNoSeparator", u"\\a\\x\xDC5Cy", u"\\a\\",
                            u"x\xDC5Cy"},
                    LeafRow{"EndsInSeparator", u"\\a\\", std::nullopt, u""},
                    LeafRow{"EndsInSlash", u"\\a/", std::nullopt, u""},
                    LeafRow{"EndsInDot", u"\\a\\.", std::nullopt, u""},
                    LeafRow{"EndsInDotDot", u"\\a\\..", std::nullopt, u""},
                    LeafRow{"Empty", u"", std::nullopt, u""},
                    LeafRow{"NulInTheLeaf", std::u16string(u"\\a\\b\0c", 6), std::nullopt, u""},
                    LeafRow{"NulInTheFolder", std::u16string(u"\\a\0\\b", 5), std::nullopt, u""}),
    test_support::RowName());

}  // namespace
