// The command line's runs without a window, as a script runs them: --list, --extract-to and
// --test on the built program with no display at all, their output, their messages on standard
// error and their exit statuses, and the files they leave.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::PrintTo;
using test_support::ZipArchive;
using test_support::ZipEntry;

// Builds a folder of small archives, runs the real program on it as a child process, and compares
// exit status, standard output, standard error and the files left behind with what a table row
// expects. BatchRows supplies the rows, and BatchTest makes a fresh folder for each, so no row
// depends on another. HelpTest uses the same child process approach for --help alone, without
// archives. Both strip display and language settings from the inherited environment and then set
// LC_ALL from the row, so results don't vary with the machine's own settings. This constant is the
// limit, in milliseconds, on each wait for the program to end.
constexpr int kDeadlineMs = 30000;

// Method 0 stores the data as it is and 8 deflates it. The fixed stamp is what the --list rows
// expect as "2002-04-15 09:05:30"; DOS times count in steps of two seconds, so an odd second could
// not come back exactly.
ZipEntry Entry(std::string name, std::string data, std::uint16_t method = 0) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    entry.method = method;
    entry.dosDate = test_support::DosDate(2002, 4, 15);
    entry.dosTime = test_support::DosTime(9, 5, 30);
    return entry;
}

// good.zip: two files, one in a folder, and a folder; gbk.zip: a GBK name; bad.zip: a file cut
// short between two intact ones; tree.zip: folders that try to leave the destination.
void WriteArchives(const std::filesystem::path& dir) {
    // The entry "docs/" is a folder and gets neither a line in --list nor a place in the count of
    // --test, which is why the rows below expect two files here and not three.
    test_support::WriteZip(dir, "good.zip",
                           ZipArchive{{Entry("a.txt", "alpha\n"), Entry("docs/", ""),
                                       Entry("docs/b.txt", std::string(3000, 'b'), 8)}});
    // 中文.txt in GBK.
    test_support::WriteZip(dir, "gbk.zip", ZipArchive{{Entry("\xD6\xD0\xCE\xC4.txt", "zw\n")}});
    // The damaged entry sits in the middle so that two behaviours can be told apart: --test goes
    // on past it and reports 1 of 3, while extraction stops there with only first.txt written.
    ZipEntry cut = Entry("cut.bin", std::string(40000, 'c'), 8);
    cut.damage = test_support::DeflateDamage::Truncate;
    test_support::WriteZip(dir, "bad.zip",
                           ZipArchive{{Entry("first.txt", "1\n"), cut, Entry("last.txt", "2\n")}});
    // Relative to the destination "out", "../up.txt" would land directly in the test's folder,
    // where the test looks for it after the run. Backslashes count as separators too:
    // "C:\drive\d.txt" is expected as drive/d.txt.
    test_support::WriteZip(
        dir, "tree.zip",
        ZipArchive{{Entry("../up.txt", "up\n"), Entry("/abs/root.txt", "root\n"),
                    Entry("C:\\drive\\d.txt", "d\n"), Entry("src/lib/util.c", "u\n")}});
    // mixed.zip: a GBK archive whose names are not all GBK: a name flagged UTF-8, a raw
    // Shift-JIS name with its Unicode Path (表示.txt), and two entries of one base name.
    const std::string shiftJis = "\x95\x5C\x8E\xA6.txt";
    // 0x0800 is bit 11 of the ZIP general purpose flags, which declares the name to be UTF-8, so
    // it must not be read as GBK like its neighbours.
    ZipEntry flagged = Entry("\xF0\x9F\x98\x80\xE8\xA1\xA8\xE6\x83\x85.txt", "b\n");
    flagged.extraFlags = 0x0800;
    // The second byte of this raw name is 0x5C, the ASCII backslash, so splitting the undecoded
    // bytes at separators would cut the name in two. The Unicode Path field gives the proper name;
    // the raw name is passed along because the field holds a checksum of the name it replaces.
    ZipEntry withPath = Entry(shiftJis, "c\n");
    withPath.extraField =
        test_support::UnicodePathExtraField("\xE8\xA1\xA8\xE7\xA4\xBA.txt", shiftJis);
    // Without their folders, the last two entries are both 说明.txt. Archive order decides which
    // keeps the plain name: a/ comes first, and b/ becomes "说明 (2).txt".
    test_support::WriteZip(dir, "mixed.zip",
                           ZipArchive{{Entry("\xD6\xD0\xCE\xC4.txt", "a\n"), flagged, withPath,
                                       Entry("a/\xCB\xB5\xC3\xF7.txt", "d\n"),
                                       Entry("b/\xCB\xB5\xC3\xF7.txt", "e\n")}});
    test_support::WriteBytes(dir / "not.zip", "not an archive");
    // This folder serves three purposes: a destination where a.txt is already taken, a folder
    // given in place of an archive, and, through a.txt, a path under which no folder can be made.
    std::filesystem::create_directories(dir / "full");
    test_support::WriteBytes(dir / "full" / "a.txt", "edited\n");
}

// Rows fill the fields by position, so a new field belongs at the end with a default, as `locale`
// has, or the existing rows would shift.
struct BatchRow {
    std::string name;
    QStringList arguments;  // "@" stands for the test's folder
    int exitCode;
    QString output;                  // standard output, exactly
    QString errors;                  // a part of standard error ("" : none at all)
    std::vector<std::string> files;  // files under "out" afterwards, with their contents
    QString locale = "C";            // LC_ALL
};

// The rows are built before any test runs, when no temporary folder exists yet; hence the "@" in
// the arguments, replaced only inside the test.
std::vector<BatchRow> BatchRows() {
    std::vector<BatchRow> rows;
    // Tabs separate name, unpacked size and time. The second file appears by its base name, b.txt,
    // without "docs/".
    rows.push_back({"list",
                    {"--list", "@/good.zip"},
                    0,
                    "a.txt\t6\t2002-04-15 09:05:30\nb.txt\t3000\t2002-04-15 09:05:30\n",
                    "",
                    {}});
    rows.push_back({"list_gbk_name_in_utf8",
                    {"--list", "@/gbk.zip"},
                    0,
                    QString::fromUtf8("中文.txt\t3\t2002-04-15 09:05:30\n"),
                    "",
                    {}});
    // Each name as its row shows it: in its own code page, numbered where it shares a base name.
    rows.push_back({"list_names_as_their_rows_show_them",
                    {"--list", "@/mixed.zip"},
                    0,
                    QString::fromUtf8("中文.txt\t2\t2002-04-15 09:05:30\n"
                                      "😀表情.txt\t2\t2002-04-15 09:05:30\n"
                                      "表示.txt\t2\t2002-04-15 09:05:30\n"
                                      "说明.txt\t2\t2002-04-15 09:05:30\n"
                                      "说明 (2).txt\t2\t2002-04-15 09:05:30\n"),
                    "",
                    {}});
    // The files stand in the byte order FilesUnder gives, not in archive order: the space in "说明
    // (2).txt" (0x20) sorts before the dot in "说明.txt" (0x2E), and the emoji's first byte, 0xF0,
    // puts it last.
    rows.push_back(
        {"extract_names_as_their_rows_show_them",
         {"--extract-to", "@/out", "@/mixed.zip"},
         0,
         "",
         "",
         {"中文.txt=a\n", "表示.txt=c\n", "说明 (2).txt=e\n", "说明.txt=d\n", "😀表情.txt=b\n"}});
    rows.push_back({"list_no_archive", {"--list", "@/missing.zip"}, 1, "", "missing.zip", {}});
    rows.push_back({"list_not_an_archive",
                    {"--list", "@/not.zip"},
                    1,
                    "",
                    "not a ZIP archive that can be read",
                    {}});
    // Only regular files are compared, so this row would not notice an empty "docs" folder left in
    // the destination.
    rows.push_back({"extract_flat",
                    {"--extract-to", "@/out", "@/good.zip"},
                    0,
                    "",
                    "",
                    {"a.txt=alpha\n", "b.txt=" + std::string(3000, 'b')}});
    rows.push_back({"extract_keeping_folders",
                    {"--extract-to", "@/out", "--keep-folders", "@/good.zip"},
                    0,
                    "",
                    "",
                    {"a.txt=alpha\n", "docs/b.txt=" + std::string(3000, 'b')}});
    // No part of a name leads out of the folder: parents are dropped, roots and drives too.
    rows.push_back(
        {"keep_folders_stays_inside",
         {"--extract-to", "@/out", "--keep-folders", "@/tree.zip"},
         0,
         "",
         "",
         {"abs/root.txt=root\n", "drive/d.txt=d\n", "src/lib/util.c=u\n", "up.txt=up\n"}});
    rows.push_back(
        {"extract_gbk_name", {"--extract-to", "@/out", "@/gbk.zip"}, 0, "", "", {"中文.txt=zw\n"}});
    // The empty file list speaks of "out", which this row doesn't use. That the existing file kept
    // its content is checked at the end of the test.
    rows.push_back({"existing_file_refused",
                    {"--extract-to", "@/full", "@/good.zip"},
                    1,
                    "",
                    "a.txt already exists in",
                    {}});
    rows.push_back(
        {"test_intact", {"--test", "@/good.zip"}, 0, "No errors found in 2 files.\n", "", {}});
    rows.push_back(
        {"test_damaged", {"--test", "@/bad.zip"}, 1, "", "Damaged files: 1 of 3\ncut.bin", {}});
    rows.push_back({"two_modes", {"--list", "--test", "@/good.zip"}, 1, "", "one at a time", {}});
    rows.push_back({"overwrite_without_extract",
                    {"--overwrite", "@/good.zip"},
                    1,
                    "",
                    "go with --extract-to",
                    {}});
    rows.push_back({"no_archive_named", {"--test"}, 1, "", "name the archive", {}});

    // Under a Chinese locale every message reads in that language, the window's catalogue being
    // the command line's too; under any other locale they stay as above.
    rows.push_back({"zh_CN_not_an_archive",
                    {"--list", "@/not.zip"},
                    1,
                    "",
                    QString::fromUtf8("not.zip：不是可读取的 ZIP 压缩包\n"),
                    {},
                    "zh_CN.UTF-8"});
    rows.push_back({"zh_TW_not_a_file",
                    {"--test", "@/full"},
                    1,
                    "",
                    QString::fromUtf8("full：不是檔案\n"),
                    {},
                    "zh_TW.UTF-8"});
    rows.push_back(
        {"zh_CN_existing_file_refused",
         {"--extract-to", "@/full", "@/good.zip"},
         1,
         "",
         QString::fromUtf8("full 中已存在 a.txt；解压已在此停止（使用 --overwrite 可替换它）\n"),
         {},
         "zh_CN.UTF-8"});
    // a.txt is a regular file, so making a folder below it fails whatever rights the user has. The
    // expected text stops before the path, which changes with each temporary folder.
    rows.push_back({"zh_TW_cannot_make_the_folder",
                    {"--extract-to", "@/full/a.txt/out", "@/good.zip"},
                    1,
                    "",
                    QString::fromUtf8("無法建立資料夾 "),
                    {},
                    "zh_TW.UTF-8"});
    rows.push_back({"zh_CN_test_intact",
                    {"--test", "@/good.zip"},
                    0,
                    QString::fromUtf8("在 2 个文件中未发现错误。\n"),
                    "",
                    {},
                    "zh_CN.UTF-8"});
    rows.push_back({"zh_TW_test_damaged",
                    {"--test", "@/bad.zip"},
                    1,
                    "",
                    QString::fromUtf8("dunmere-unzip: 損毀的檔案：1 個，共 3 個\ncut.bin\n"),
                    {},
                    "zh_TW.UTF-8"});
    // first.txt stays because it was written before the damage was met; cut.bin leaves no partial
    // file, and last.txt is not reached.
    rows.push_back(
        {"zh_CN_damaged_entry_stops_extraction",
         {"--extract-to", "@/out", "@/bad.zip"},
         1,
         "",
         QString::fromUtf8("dunmere-unzip: 读取 ZIP 文件时出错\ndunmere-unzip: 解压缩错误\n"),
         {"first.txt=1\n"},
         "zh_CN.UTF-8"});
    rows.push_back({"zh_TW_two_modes",
                    {"--list", "--test", "@/good.zip"},
                    1,
                    "",
                    QString::fromUtf8("dunmere-unzip: --list、--extract-to 與 --test "
                                      "每次只能使用其中一個。\n請執行「dunmere-unzip "
                                      "--help」以取得更多資訊。\n"),
                    {},
                    "zh_TW.UTF-8"});
    rows.push_back({"zh_CN_no_archive_named",
                    {"--test"},
                    1,
                    "",
                    QString::fromUtf8("dunmere-unzip: 请指定压缩包。\n"),
                    {},
                    "zh_CN.UTF-8"});
    // The same run as zh_TW_test_damaged with a locale that has no translation here, so the
    // English text is expected.
    rows.push_back({"other_locale_stays_english",
                    {"--test", "@/bad.zip"},
                    1,
                    "",
                    "dunmere-unzip: Damaged files: 1 of 3\ncut.bin\n",
                    {},
                    "de_DE.UTF-8"});
    return rows;
}

// Every regular file under `root` as "relative/path=content", sorted.
std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
    std::vector<std::string> files;
    // Rows that extract nothing leave no "out" folder, and the directory iterator would throw on a
    // missing one; an empty list matches their `files`.
    if (!std::filesystem::exists(root)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), root).string() + "=" +
                            test_support::ReadBytes(entry.path()));
        }
    }
    // Directory iteration has no set order. Sorting fixes it, and the `files` of a row must be
    // written in this same order to compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

class BatchTest : public testing::TestWithParam<BatchRow> {};

TEST_P(BatchTest, RunsWithoutAWindow) {
    const BatchRow& row = GetParam();
    const test_support::TempDir root;
    WriteArchives(root.Path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, if left in place, could outrank LC_ALL in the choice of translation; without the
    // display variables the program has no screen to connect to.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "DUNMERE_ACP",
                             "LANGUAGE", "LC_MESSAGES", "LANG"}) {
        environment.remove(name);
    }
    environment.insert("LC_ALL", row.locale);
    environment.insert("DUNMERE_REGISTRY_DIR", QString::fromStdString(root.Path().string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((root / "cache").string()));
    QStringList arguments;
    // The argument is copied because replace() changes the string in place and the row is const.
    // "@/good.zip" becomes the full path of good.zip in this run's folder.
    for (QString argument : row.arguments) {
        arguments << argument.replace("@", QString::fromStdString(root.Path().string()));
    }
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(DUNMERE_UNZIP_BINARY), arguments);
    // This also fails when the program could not be started at all. While waiting, QProcess
    // gathers both output streams, so a long output cannot block the child.
    ASSERT_TRUE(run.waitForFinished(kDeadlineMs)) << "the program did not end";
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), row.exitCode) << qPrintable(errors);
    EXPECT_EQ(output, row.output);
    // Every string contains the empty string, so contains() would pass whatever was printed; an
    // expectation of silence needs its own check.
    if (row.errors.isEmpty()) {
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors);
    } else {
        EXPECT_TRUE(errors.contains(row.errors)) << qPrintable(errors);
    }
    EXPECT_EQ(FilesUnder(root / "out"), row.files);
    // Nothing is ever written beside the destination or above it.
    EXPECT_FALSE(std::filesystem::exists(root / "up.txt"));
    // No row combines --overwrite with --extract-to, so this file must come through each of them
    // unchanged.
    EXPECT_EQ(test_support::ReadBytes(root / "full" / "a.txt"), "edited\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BatchTest, testing::ValuesIn(BatchRows()),
                         test_support::RowName());

// --help in the user's language: Qt's own parts from Qt's catalogue, the options' from the
// program's.
struct HelpRow {
    // All texts in `shown` must occur in the help and none of those in `notShown`, which catches
    // an English description left in a translated page.
    const char* name;
    QString locale;
    QStringList shown;
    QStringList notShown;
};

class HelpTest : public testing::TestWithParam<HelpRow> {};

TEST_P(HelpTest, ReadsInTheUserLanguage) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_MESSAGES", "LANG"}) {
        environment.remove(name);
    }
    environment.insert("LC_ALL", GetParam().locale);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(DUNMERE_UNZIP_BINARY), {"--help"});
    ASSERT_TRUE(run.waitForFinished(kDeadlineMs)) << "the program did not end";
    EXPECT_EQ(run.exitCode(), 0);
    const QString help = QString::fromUtf8(run.readAllStandardOutput());
    for (const QString& text : GetParam().shown) {
        EXPECT_TRUE(help.contains(text)) << qPrintable(text) << " not in\n" << qPrintable(help);
    }
    for (const QString& text : GetParam().notShown) {
        EXPECT_FALSE(help.contains(text)) << qPrintable(text) << " in\n" << qPrintable(help);
    }
}

// Shared by the C row, which requires it, and the Chinese rows, which forbid it. If the option's
// wording changes, the C row fails, so the check for its absence can't quietly lose its meaning.
const QString kListHelpStart = "Print the archive's files, one a line";

INSTANTIATE_TEST_SUITE_P(
    Locales, HelpTest,
    testing::Values(
        HelpRow{"c", "C", {"Usage:", kListHelpStart, "The ZIP archive to open."}, {}},
        HelpRow{"simplified",
                "zh_CN.UTF-8",
                {QString::fromUtf8("用法："), QString::fromUtf8("列出压缩包中的文件，每行一个"),
                 QString::fromUtf8("要打开的 ZIP 压缩包。")},
                {kListHelpStart}},
        HelpRow{"traditional",
                "zh_TW.UTF-8",
                {QString::fromUtf8("用法："), QString::fromUtf8("列出壓縮檔中的檔案，每行一個"),
                 QString::fromUtf8("要開啟的 ZIP 壓縮檔。")},
                {kListHelpStart}}),
    test_support::RowName());

}  // namespace
