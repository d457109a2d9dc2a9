// The View-file dialog over files of known bytes: the code page its first 1000 bytes choose, the
// NUL that ends a text, files whose size is a whole number of memory pages, and files that give
// no mapping at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/wait_cursor.h"
#include "shell/dialogs/view_file_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using dialogs_test::Utf8;
using test_support::PrintTo;

// U+4E2D U+6587 in GBK and in Big5, and U+4F60 U+597D in GBK, whose pairs lie in both areas.
const std::string kGbkZhongWen = "\xD6\xD0\xCE\xC4";
const std::string kBig5ZhongWen = "\xA4\xA4\xA4\xE5";
const std::string kGbkNiHao = "\xC4\xE3\xBA\xC3";

struct ViewCase {
    const char* name;
    std::string bytes;
    std::u16string shown;
};

std::ostream& operator<<(std::ostream& out, const ViewCase& c) {
    return out << c.name;
}

std::string Repeat(const std::string& unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

std::u16string Repeat(const std::u16string& unit, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

class ViewFileTextTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewFileTextTest, ShowsTheTextInTheChosenCodePage) {
    DialogEnvironment env;
    const std::filesystem::path file = env.Root() / "shown.txt";
    test_support::WriteBytes(file, GetParam().bytes);

    CViewFileDlg dialog(env.DevicePath(file).c_str());
    const dialogs_test::DialogRun run = env.Run(dialog);

    EXPECT_EQ(run.title, u"View");
    EXPECT_EQ(Utf8(run.Text(ids::IDC_VIEW_TEXT)), Utf8(GetParam().shown));
    EXPECT_EQ(Utf8(dialog.GetText()), Utf8(GetParam().shown));
    EXPECT_FALSE(framework::IsWaitCursorShown());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ViewFileTextTest,
    ::testing::Values(
        ViewCase{"ascii_unchanged", "readme\n\tline two\n", u"readme\n\tline two\n"},
        ViewCase{"gbk_pairs_win", "GB: " + kGbkZhongWen, u"GB: \u4E2D\u6587"},
        ViewCase{"big5_pairs_win", "B5: " + kBig5ZhongWen, u"B5: \u4E2D\u6587"},
        // UTF-8 with multi-byte characters is read as UTF-8; the pair count alone would say GBK.
        ViewCase{"utf8_text", "UTF-8: \xE4\xB8\xAD\xE6\x96\x87", u"UTF-8: \u4E2D\u6587"},
        // The pairs of 你好 tie; the text is valid in the names' code page (GBK before any
        // archive is opened), which reads it instead of Latin-1.
        ViewCase{"tie_takes_the_names_code_page", kGbkNiHao, u"\u4F60\u597D"},
        ViewCase{"nul_ends_the_text", std::string("shown\0hidden", 12) + kBig5ZhongWen, u"shown"},
        // The Big5 pairs after the NUL do not count: the GBK pair before it wins.
        ViewCase{"detection_stops_at_nul",
                 kGbkZhongWen + std::string(1, '\0') + Repeat(kBig5ZhongWen, 8), u"\u4E2D\u6587"},
        ViewCase{"nul_first_shows_nothing", std::string("\0abc", 4), u""},
        // 999 ASCII bytes, then GBK text: only the pair at 999/1000 is scanned, and it is
        // D6 D0, a GBK pair, so the whole text converts as GBK.
        ViewCase{"pair_at_999_counts", std::string(999, 'a') + Repeat(kGbkZhongWen, 3),
                 Repeat(u"a", 999) + Repeat(u"\u4E2D\u6587", 3)},
        // One GBK pair in the first 1000 bytes, many Big5 pairs after them: GBK still wins.
        ViewCase{"bytes_after_1000_do_not_count",
                 kGbkZhongWen + std::string(996, 'b') + Repeat(kBig5ZhongWen, 50),
                 // GBK reads the Big5 bytes A4 A4 A4 E5 as the kana U+3044 U+3085.
                 u"\u4E2D\u6587" + Repeat(u"b", 996) + Repeat(u"\u3044\u3085", 50)},
        ViewCase{"exactly_1000_single_bytes", std::string(1000, 'z'), Repeat(u"z", 1000)}),
    test_support::RowName());

// A text that runs to the end of a file whose size is a whole number of pages: the byte after
// the text is not the file's, so the dialog reads it through a mapping with a NUL after it. The
// last byte is a lead byte, so a conversion that read past that NUL would show at once.
TEST(ViewFileMapping, TextEndingExactlyAtAPageBoundary) {
    DialogEnvironment env;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::filesystem::path file = env.Root() / "two_pages.txt";
    test_support::WriteBytes(file, std::string(2 * page - 1, 'a') + "\xB0");

    CViewFileDlg dialog(env.DevicePath(file).c_str());
    const dialogs_test::DialogRun run = env.Run(dialog);

    // ASCII in the first 1000 bytes: code page 1, so the lone 0xB0 reads as Latin-1.
    EXPECT_EQ(run.Text(ids::IDC_VIEW_TEXT), Repeat(u"a", 2 * page - 1) + u"\u00B0");
}

struct NoViewCase {
    const char* name;
    // Makes the path that the dialog is given, under `root`.
    std::u16string (*path)(DialogEnvironment& env);
};

std::ostream& operator<<(std::ostream& out, const NoViewCase& c) {
    return out << c.name;
}

class ViewFileWithoutMappingTest : public ::testing::TestWithParam<NoViewCase> {};

// Files that give no mapping open the dialog with an empty box, the wait cursor ended.
TEST_P(ViewFileWithoutMappingTest, ShowsAnEmptyBox) {
    DialogEnvironment env;
    const std::u16string path = GetParam().path(env);

    CViewFileDlg dialog(path.c_str());
    const dialogs_test::DialogRun run = env.Run(dialog);

    EXPECT_EQ(run.result, framework::IDOK);
    EXPECT_EQ(run.title, u"View");
    EXPECT_EQ(Utf8(run.Text(ids::IDC_VIEW_TEXT)), "");
    EXPECT_TRUE(dialog.GetText().empty());
    EXPECT_FALSE(framework::IsWaitCursorShown());
    EXPECT_TRUE(env.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ViewFileWithoutMappingTest,
    ::testing::Values(
        NoViewCase{"empty_file",
                   [](DialogEnvironment& env) {
                       test_support::WriteBytes(env.Root() / "empty.txt", "");
                       return env.DevicePath(env.Root() / "empty.txt");
                   }},
        NoViewCase{"missing_file",
                   [](DialogEnvironment& env) { return env.DevicePath(env.Root() / "gone.txt"); }},
        NoViewCase{"directory", [](DialogEnvironment& env) { return env.DevicePath(env.Root()); }},
        NoViewCase{"empty_path", [](DialogEnvironment&) { return std::u16string(); }},
        // A path of 263 characters does not fit. Its first 259 characters name another file,
        // which a cut path would show.
        NoViewCase{"path_too_long",
                   [](DialogEnvironment& env) {
                       const std::size_t prefix = env.DevicePath(env.Root()).size() + 1;
                       const std::string cutName(259 - prefix, 'n');
                       test_support::WriteBytes(env.Root() / cutName, "the wrong file");
                       test_support::WriteBytes(env.Root() / (cutName + "long"), "the file");
                       return env.DevicePath(env.Root() / (cutName + "long"));
                   }}),
    test_support::RowName());

}  // namespace
