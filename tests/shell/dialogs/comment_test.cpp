// The Comment dialog over archives whose comments are known bytes: the code page their pairs
// choose, a NUL inside the comment, an empty comment, and archives whose record or comment
// cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/dialogs/comment_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using dialogs_test::Utf8;
using test_support::ErrorBox;
using test_support::PrintTo;
using test_support::RecordedMessage;

struct CommentCase {
    const char* name;
    std::string comment;
    std::u16string shown;
};

std::ostream& operator<<(std::ostream& out, const CommentCase& c) {
    return out << c.name;
}

class CommentTextTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentTextTest, ShowsTheCommentInTheChosenCodePage) {
    DialogEnvironment env;
    test_support::ZipArchive archive;
    archive.entries = {{.name = "a.txt", .data = "a"}};
    archive.comment = GetParam().comment;
    const std::filesystem::path zip = test_support::WriteZip(env.Root(), "c.zip", archive);

    CCommentDlg dialog(env.DevicePath(zip).c_str());
    const dialogs_test::DialogRun run = env.Run(dialog);

    EXPECT_EQ(run.title, u"注解");
    EXPECT_EQ(Utf8(run.Text(ids::IDC_COMMENT_TEXT)), Utf8(GetParam().shown));
    EXPECT_TRUE(env.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Comments, CommentTextTest,
    ::testing::Values(
        CommentCase{"ascii_unchanged", "Made on 2002/4/15\n\tsecond line",
                    u"Made on 2002/4/15\n\tsecond line"},
        // U+8BF4 U+660E (a note) in GBK, then in Big5.
        CommentCase{"gbk", "\xCB\xB5\xC3\xF7: readme", u"\u8BF4\u660E: readme"},
        CommentCase{"big5", "\xBB\xA1\xA9\xFA: readme", u"\u8AAA\u660E: readme"},
        CommentCase{"empty_comment", "", u""},
        // A comment that is valid UTF-8 with multi-byte characters reads as UTF-8.
        CommentCase{"utf8", "\xE8\xAF\xB4\xE6\x98\x8E: readme", u"\u8BF4\u660E: readme"},
        // The Big5 pairs after the NUL are neither shown nor counted: GBK wins.
        CommentCase{"nul_inside", std::string("\xD6\xD0\0\xA4\xA4\xA4\xE5\xA4\xA4", 9), u"\u4E2D"}),
    test_support::RowName());

struct UnreadableCase {
    const char* name;
    // Makes the archive path the dialog is given.
    std::u16string (*path)(DialogEnvironment& env);
    std::vector<RecordedMessage> boxes;
};

std::ostream& operator<<(std::ostream& out, const UnreadableCase& c) {
    return out << c.name;
}

class CommentUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

// Without a record or a comment the dialog still opens, with an empty box, after the boxes of
// the archive operations.
TEST_P(CommentUnreadableTest, OpensEmptyAfterTheOperationsBoxes) {
    DialogEnvironment env;
    const std::u16string path = GetParam().path(env);

    CCommentDlg dialog(path.c_str());
    const dialogs_test::DialogRun run = env.Run(dialog);

    EXPECT_EQ(run.result, framework::IDOK);
    EXPECT_EQ(Utf8(run.Text(ids::IDC_COMMENT_TEXT)), "");
    EXPECT_EQ(env.Messages(), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, CommentUnreadableTest,
    ::testing::Values(
        // The path the view holds after a cancelled Open dialog.
        UnreadableCase{"empty_path",
                       [](DialogEnvironment&) { return std::u16string(); },
                       {ErrorBox(u"Error opening ZIP file", u"Unzip")}},
        UnreadableCase{"missing_archive",
                       [](DialogEnvironment& env) { return env.DevicePath(env.Root() / "no.zip"); },
                       {ErrorBox(u"Error opening ZIP file", u"Unzip")}},
        UnreadableCase{"not_an_archive",
                       [](DialogEnvironment& env) {
                           test_support::WriteBytes(env.Root() / "text.zip", "plain text");
                           return env.DevicePath(env.Root() / "text.zip");
                       },
                       {ErrorBox(u"Error opening ZIP file", u"Unzip")}}),
    test_support::RowName());

}  // namespace
