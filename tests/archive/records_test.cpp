// The read-only members: an entry's record, the archive's global record and its comment, with
// their boxes when the archive cannot be opened or read.

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::Box;
using test_support::RecordedMessage;
using test_support::ZipArchive;

// The box expected wherever the archive cannot be opened, whichever member was called.
const RecordedMessage kOpeningZip = Box(u"Error opening ZIP file", u"Unzip");

// Three entries, the first two sharing the base name readme.txt but differing in size, 1000 and 6
// bytes, so the size tells which one was found. Other tests rely on the count of 3 and on the
// comment's 15 characters.
ZipArchive TwoEntries() {
    return {.entries = {{.name = "docs/readme.txt", .data = std::string(1000, 'r'), .method = 8},
                        {.name = "old/readme.txt", .data = "second"},
                        {.name = "b.txt", .data = "bb"}},
            .comment = "archive comment"};
}

TEST(EntryInfo, FindsTheFirstEntryOfThatBaseName) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(TwoEntries());
    unz_file_info info{};
    // Upper case and a missing folder still match docs/readme.txt, so neither the letter case nor
    // the entry's folder takes part in the comparison.
    ASSERT_EQ(sandbox.Archive().GetEntryInfo("README.TXT", &info), 1);
    EXPECT_EQ(info.uncompressed_size, 1000u);
    // A thousand equal letters deflate to far fewer bytes, so the two size fields cannot be mixed
    // up unnoticed.
    EXPECT_LT(info.compressed_size, 1000u);
    EXPECT_EQ(info.compression_method, 8u);
    // Folders in the request are dropped as well: \Temp\b.txt finds the entry b.txt.
    ASSERT_EQ(sandbox.Archive().GetEntryInfo("\\Temp\\b.txt", &info), 1);
    EXPECT_EQ(info.uncompressed_size, 2u);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

TEST(EntryInfo, NoMatchLeavesTheRecordAndShowsNothing) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(TwoEntries());
    unz_file_info info;
    // The pattern makes any write to the record visible, even one that only clears a field.
    std::memset(&info, 0xAB, sizeof info);
    const unz_file_info before = info;
    EXPECT_EQ(sandbox.Archive().GetEntryInfo("missing.txt", &info), 0);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
    // An entry that is not found is reported by the result alone; a box appears only when the
    // archive itself fails.
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

// The archive file states for each case why it cannot be opened for entries.
struct UnopenableRow {
    const char* name;
    std::string bytes;  // the archive file's content; none written when empty
};

using test_support::PrintTo;

class UnopenableArchiveTest : public testing::TestWithParam<UnopenableRow> {
  protected:
    void SetUp() override {
        // The row without bytes must leave the file absent, since an archive file of zero length
        // would be another case.
        if (!GetParam().bytes.empty()) {
            sandbox.WriteArchiveBytes(GetParam().bytes);
        }
    }
    // GoogleTest builds a new fixture for each row, so messages and files of one row never reach
    // the next.
    ArchiveSandbox sandbox;
};

TEST_P(UnopenableArchiveTest, EntryInfoShowsOneBox) {
    unz_file_info info{};
    EXPECT_EQ(sandbox.Archive().GetEntryInfo("a.txt", &info), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector{kOpeningZip});
}

// The row with prefix bytes is an archive that does open, as the global record test below shows,
// but it has no first entry. Looking up an entry therefore ends in the same box as a missing file.
INSTANTIATE_TEST_SUITE_P(
    Archives, UnopenableArchiveTest,
    testing::Values(UnopenableRow{"NoFile", ""},
                    UnopenableRow{"EndRecordOnly", test_support::BuildZip({})},
                    UnopenableRow{"NoEntriesAfterOtherBytes",
                                  test_support::BuildZip({.prefix = "prefix bytes"})},
                    UnopenableRow{"NotAnArchive", "just some text, no end record"}),
    test_support::RowName());

TEST(GlobalInfo, CountAndCommentLength) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(TwoEntries());
    unz_global_info info{};
    ASSERT_EQ(sandbox.Archive().GetGlobalInfo(&info), 1);
    EXPECT_EQ(info.number_entry, 3u);
    EXPECT_EQ(info.size_comment, 15u);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

TEST(GlobalInfo, EmptyArchiveWithBytesInFrontOpensWithoutVisitingEntries) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.comment = "c", .prefix = "prefix bytes"});
    // The count starts at 1, so reading 0 afterwards proves that the record was filled in.
    unz_global_info info{1, 1};
    ASSERT_EQ(sandbox.Archive().GetGlobalInfo(&info), 1);
    EXPECT_EQ(info.number_entry, 0u);
    EXPECT_EQ(info.size_comment, 1u);
}

TEST(GlobalInfo, EndRecordAloneDoesNotOpen) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({});
    // 22 bytes is the size of an end record without a comment. The check makes sure that nothing
    // precedes it, because with bytes in front the archive would open.
    ASSERT_EQ(std::filesystem::file_size(sandbox.ArchivePath()), 22u);
    unz_global_info info{};
    EXPECT_EQ(sandbox.Archive().GetGlobalInfo(&info), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector{kOpeningZip});
}

struct CommentRow {
    const char* name;
    std::string comment;
    std::uint32_t bufferSize;
    // Comment bytes copied, without the terminator: the smaller of the comment's length and
    // bufferSize.
    int result;
    // A '#' stands for a byte that the call must leave alone.
    std::string buffer;  // the buffer's bytes afterwards
};

class CommentTest : public testing::TestWithParam<CommentRow> {};

TEST_P(CommentTest, Read) {
    const CommentRow& row = GetParam();
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "a.txt", .data = "a"}}, .comment = row.comment});
    std::string buffer(row.bufferSize, '#');
    EXPECT_EQ(sandbox.Archive().ReadComment(buffer.data(), row.bufferSize), row.result);
    EXPECT_EQ(buffer, row.buffer);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

// A terminator is written only when the buffer has room beyond the comment. "hi" in 6 bytes gives
// 2, a zero at index 2 and three untouched bytes, while "hello" in 5 bytes gets none. Expected
// buffers with a zero inside need the explicit length, because a string built from a plain literal
// would end at that zero. The double-byte row returns 4, as bytes are counted, not characters.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentTest,
    testing::Values(CommentRow{"NoCommentOneByte", "", 1, 0, std::string(1, '\0')},
                    CommentRow{"WholeCommentTerminated", "hello", 6, 5, std::string("hello\0", 6)},
                    CommentRow{"ExactSizeHasNoTerminator", "hello", 5, 5, "hello"},
                    CommentRow{"SmallerBufferGetsThePrefix", "hello", 3, 3, "hel"},
                    CommentRow{"LargerBufferTerminatesAfterTheComment", "hi", 6, 2,
                               std::string("hi\0###", 6)},
                    CommentRow{"ZeroSizeWritesNothing", "hello", 0, 0, ""},
                    CommentRow{"DoubleByteText", "\xc4\xe3\xba\xc3", 5, 4,
                               std::string("\xc4\xe3\xba\xc3\0", 5)}),
    test_support::RowName());

TEST(Comment, CutShortByTheEndOfTheFile) {
    ArchiveSandbox sandbox;
    std::string bytes =
        test_support::BuildZip({.entries = {{.name = "a", .data = "a"}}, .comment = "a comment"});
    // The end record still states 9 comment bytes while only 8 remain. Opening and the global
    // record do not notice, so the shortage first shows when the comment is read.
    bytes.resize(bytes.size() - 1);
    sandbox.WriteArchiveBytes(bytes);
    unz_global_info info{};
    ASSERT_EQ(sandbox.Archive().GetGlobalInfo(&info), 1);
    std::vector<char> buffer(info.size_comment + 1);
    // A failed read is negative, unlike the 0 for an archive that cannot be opened.
    EXPECT_LT(sandbox.Archive().ReadComment(buffer.data(), buffer.size()), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector{Box(u"Error reading ZIP comment", u"Unzip")});
}

TEST(Comment, ArchiveThatCannotBeOpened) {
    ArchiveSandbox sandbox;
    std::array<char, 4> buffer{'#', '#', '#', '#'};
    // No archive was written. The result 0 is the same as for an empty comment, so the box and the
    // untouched buffer are what tell the two apart.
    EXPECT_EQ(sandbox.Archive().ReadComment(buffer.data(), buffer.size()), 0);
    EXPECT_EQ(buffer, (std::array<char, 4>{'#', '#', '#', '#'}));
    EXPECT_EQ(sandbox.Messages(), std::vector{kOpeningZip});
}

TEST(Comment, NullBufferIsNeverWritten) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {{.name = "a", .data = "a"}}, .comment = "text"});
    // The size claims 100 bytes, so the pointer itself has to be checked. The call counts as
    // having copied nothing and shows no box.
    EXPECT_EQ(sandbox.Archive().ReadComment(nullptr, 100), 0);
    EXPECT_EQ(sandbox.Messages(), std::vector<RecordedMessage>{});
}

}  // namespace
