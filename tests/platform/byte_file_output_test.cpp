/*
 * Exercises the creation of host files from device paths given as bytes, and the writing to them.
 * A ByteFileOutput resolves the path and hands out an OutputFile that takes the data; the tests
 * then look at the host folder directly for names, content and kinds of entries. Fixtures derived
 * from the common one cover refused paths, entries already in the way and names in ANSI code
 * pages. The last group sends a series of paths through one output and through a fresh output per
 * path, and requires the same results, causes and files.
 */
#include "platform/byte_file_output.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/multi_language.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ByteFileOutput;
using platform_test::IsolatedDevice;
using test_support::HostNames;
using test_support::ReadBytes;
using test_support::ScopedEnv;
using test_support::TempDir;

class ByteFileOutputTest : public testing::Test {
  protected:
    // The byte path of a name in the test folder. The folder's path is ASCII, which reads the
    // same in every code page.
    std::string PathBytes(std::string_view name) const {
        // The name is appended byte for byte, so it may be in whatever code page a test has
        // chosen; turning it into a host name is left to Create.
        return platform::Utf16ToUtf8(m_dir.DevicePath()) + "\\" + std::string(name);
    }

    // False covers a refused Create, a short count and a failed Close alike. Each call creates the
    // file anew, so two calls with one output also test how that output finds names it made
    // itself.
    static bool Write(ByteFileOutput& output, const std::string& path, std::string_view data) {
        auto file = output.Create(path.c_str());
        if (!file) {
            return false;
        }
        return file->Write(data.data(), data.size()) == data.size() && file->Close();
    }

    TempDir m_dir;
    TempDir m_documents;
    // Takes the path of m_documents while being built, so it has to be declared after it.
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_F(ByteFileOutputTest, CreatesWritesAndTruncates) {
    // The old content is 26 bytes and the new 8, so bytes left over from a missing truncation
    // would show.
    m_dir.WriteFile("out.bin", "old content that is longer");
    ByteFileOutput output;
    // The explicit length 8 keeps the embedded NUL; without it the string would end after "new".
    ASSERT_TRUE(Write(output, PathBytes("out.bin"), std::string("new\0data", 8)));
    EXPECT_EQ(ReadBytes(m_dir / "out.bin"), std::string("new\0data", 8));
    ASSERT_TRUE(Write(output, PathBytes("empty.bin"), ""));
    EXPECT_EQ(ReadBytes(m_dir / "empty.bin"), "");
}

TEST_F(ByteFileOutputTest, ExistingNameInOtherCaseIsTruncatedAndKeepsItsName) {
    m_dir.WriteFile("Readme.txt", std::string(100, 'x'));
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("README.TXT"), "short"));
    // The host tells letter cases apart, so without a case-insensitive lookup there would be two
    // files here.
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "short");
}

TEST_F(ByteFileOutputTest, NamesCreatedInOneOperationAreFoundAgain) {
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("Readme.txt"), "first"));
    ASSERT_TRUE(Write(output, PathBytes("README.TXT"), "second"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "second");

    // A new output knows nothing of the earlier creations and has to find the name in the folder
    // itself.
    ByteFileOutput nextOperation;
    ASSERT_TRUE(Write(nextOperation, PathBytes("readme.TXT"), "third"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "third");
}

TEST_F(ByteFileOutputTest, ManyNamesInOneFolderStayDistinct) {
    ByteFileOutput output;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "file" + std::to_string(i) + ".txt";
        ASSERT_TRUE(Write(output, PathBytes(name), name));
        expected.push_back(name);
    }
    // Sorted as text to match the host listing, which puts file10.txt before file2.txt.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(HostNames(m_dir.Path()), expected);
    EXPECT_EQ(ReadBytes(m_dir / "file299.txt"), "file299.txt");
}

TEST_F(ByteFileOutputTest, FolderInOtherCaseIsUsed) {
    m_dir.MakeDir("Sub");
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("SUB\\inner.txt"), "in"));
    EXPECT_EQ(ReadBytes(m_dir / "Sub/inner.txt"), "in");
    // No second folder "SUB" may appear beside the existing one.
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Sub"});
}

struct RefusedCase {
    const char* name;
    const char* relative;  // below the test folder; null for a null path
    const char* cause;     // LastFailure afterwards, "{dir}" standing for the test folder
};

using test_support::PrintTo;

class ByteFileOutputRefusedTest : public ByteFileOutputTest,
                                  public testing::WithParamInterface<RefusedCase> {};

TEST_P(ByteFileOutputRefusedTest, GivesNoStreamAndCreatesNothing) {
    // Gives the rows a directory to name and one to climb out of with "..".
    m_dir.MakeDir("dir");
    ByteFileOutput output;
    // A null path and an empty one share a row because both must leave the cause "no file name";
    // the check below sees the cause left by the empty one.
    if (GetParam().relative == nullptr) {
        EXPECT_FALSE(output.Create(nullptr).has_value());
        EXPECT_FALSE(output.Create("").has_value());
    } else {
        EXPECT_FALSE(output.Create(PathBytes(GetParam().relative).c_str()).has_value());
    }
    // Holds for every row: neither the missing folder nor "new" may have been made on the way to
    // the refusal.
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"dir"});
    std::string cause = GetParam().cause;
    // 5 is the length of "{dir}". Replacing the first occurrence is enough, as no cause in the
    // table has more than one.
    if (const auto at = cause.find("{dir}"); at != std::string::npos) {
        cause.replace(at, 5, m_dir.Path());
    }
    EXPECT_EQ(output.LastFailure(), cause);
}

// "dir\.." resolves to the test folder itself, so its cause names {dir} without a further part.
// "new\" counts as a folder because of its ending, although nothing of that name exists. The
// system texts are those of ENOENT and EISDIR.
INSTANTIATE_TEST_SUITE_P(Table, ByteFileOutputRefusedTest,
                         testing::Values(RefusedCase{"MissingFolder", "missing\\a.txt",
                                                     "cannot open the folder {dir}/missing: No "
                                                     "such file or directory"},
                                         RefusedCase{"NamesADirectory", "dir",
                                                     "cannot create {dir}/dir: Is a directory"},
                                         RefusedCase{"TrailingSeparator", "new\\",
                                                     "names a folder, not a file: {dir}/new"},
                                         RefusedCase{"DotDot", "dir\\..",
                                                     "names a folder, not a file: {dir}"},
                                         RefusedCase{"NullOrEmpty", nullptr, "no file name"}),
                         test_support::RowName());

// What sits in the folder under the entry's name before the file is created: a link is
// replaced by the new file and its target is left as it was; a FIFO is refused without waiting
// for a reader.
struct PlantedCase {
    const char* name;
    const char* planted;  // the name in the folder
    const char* target;   // a link's target below the private folder; null for a FIFO
    const char* kept;     // the name the folder holds afterwards; null when refused
};

class ByteFileOutputPlantedTest : public ByteFileOutputTest,
                                  public testing::WithParamInterface<PlantedCase> {
  protected:
    // Lies outside the folder written to and is where the planted links lead; its content must be
    // the same before and after.
    TempDir m_private;
};

TEST_P(ByteFileOutputPlantedTest, NothingOutsideTheFolderChanges) {
    const PlantedCase& row = GetParam();
    m_private.WriteFile("secret.txt", "private");
    if (row.target != nullptr) {
        // The target is absolute. "created.txt" does not exist, which makes the link dangle, and
        // "." leads to the private folder itself.
        ASSERT_EQ(symlink((m_private / row.target).c_str(), (m_dir / row.planted).c_str()), 0);
    } else {
        // Opening a FIFO for writing normally blocks until a reader comes, so this row also shows
        // that Create returns.
        ASSERT_EQ(mkfifo((m_dir / row.planted).c_str(), 0600), 0);
    }
    ByteFileOutput output;
    const bool written = Write(output, PathBytes("a.txt"), "archive content");

    // Checked before the refusal branch so that it covers all rows. Writing through the dangling
    // link would have added created.txt here.
    EXPECT_EQ(HostNames(m_private.Path()), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(ReadBytes(m_private / "secret.txt"), "private");
    if (row.kept == nullptr) {
        EXPECT_FALSE(written);
        return;
    }
    ASSERT_TRUE(written);
    // The file takes the spelling of the entry it replaces: a.txt is asked for, but a planted
    // "A.TXT" stays "A.TXT".
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{row.kept});
    struct stat st {};
    // stat() would follow a link that is still there and report the regular file behind it;
    // lstat() looks at the entry itself.
    ASSERT_EQ(lstat((m_dir / row.kept).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadBytes(m_dir / row.kept), "archive content");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ByteFileOutputPlantedTest,
    testing::Values(PlantedCase{"LinkToAPrivateFile", "a.txt", "secret.txt", "a.txt"},
                    PlantedCase{"DanglingLink", "a.txt", "created.txt", "a.txt"},
                    PlantedCase{"LinkUnderAnotherLetterCase", "A.TXT", "secret.txt", "A.TXT"},
                    PlantedCase{"LinkToAFolder", "a.txt", ".", "a.txt"},
                    PlantedCase{"FifoWithoutReader", "a.txt", nullptr, nullptr}),
    test_support::RowName());

TEST_F(ByteFileOutputTest, FullDiskGivesShortCount) {
    ByteFileOutput output;
    // On Linux, /dev/full opens normally but fails every write with ENOSPC, so the failure appears
    // in Write and not in Create.
    auto file = output.Create("\\dev\\full");
    ASSERT_TRUE(file.has_value());
    const std::string data(64, 'x');
    EXPECT_EQ(file->Write(data.data(), data.size()), 0u);
    EXPECT_EQ(file->Error(), ENOSPC);
}

TEST_F(ByteFileOutputTest, FileSizeLimitGivesTheBytesReallyWritten) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("limited.bin").c_str());
    ASSERT_TRUE(file.has_value());
    const std::string data(100, 'y');
    struct sigaction ignore {};
    // The default action of SIGXFSZ ends the process, so it must be ignored before the limit is
    // lowered; a write past the limit then fails with EFBIG.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit goes down, so the old value can be set again without privileges.
    limited.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Of the 100 bytes, 40 fit and are counted; the second call starts at the limit and writes
    // none. The counts are kept in locals and checked later, because the limit applies to every
    // file the process writes, a test report included, and should be lifted first.
    const std::size_t first = file->Write(data.data(), data.size());
    const std::size_t second = file->Write(data.data(), data.size());
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);
    EXPECT_EQ(first, 40u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(file->Error(), EFBIG);
    // The short counts have already reported the failure and no bytes are waiting, so closing
    // succeeds.
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(ReadBytes(m_dir / "limited.bin"), std::string(40, 'y'));
}

TEST_F(ByteFileOutputTest, ClosedFileWritesNothing) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("c.bin").c_str());
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->Close());
    EXPECT_FALSE(file->Close());
    EXPECT_EQ(file->Write("abc", 3), 0u);
    // Moving a closed file gives another closed file; the move does not reopen anything.
    platform::OutputFile moved = std::move(*file);
    EXPECT_EQ(moved.Write("abc", 3), 0u);
}

TEST_F(ByteFileOutputTest, MovedFileKeepsWriting) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("m.bin").c_str());
    ASSERT_TRUE(file.has_value());
    platform::OutputFile moved = std::move(*file);
    // The descriptor has gone to `moved`, so the source must refuse data instead of writing to the
    // same file.
    EXPECT_EQ(file->Write("abc", 3), 0u);
    EXPECT_EQ(moved.Write("abc", 3), 3u);
    EXPECT_TRUE(moved.Close());
    EXPECT_EQ(ReadBytes(m_dir / "m.bin"), "abc");
}

// Name bytes in the ANSI code page, as the archive stores them, and the host name they give.
struct CodePageCase {
    const char* name;
    const char* codePage;
    std::string bytes;
    std::string hostName;
};

class ByteFileOutputCodePageTest : public ByteFileOutputTest,
                                   public testing::WithParamInterface<CodePageCase> {};

TEST_P(ByteFileOutputCodePageTest, NameBytesGoThroughTheAnsiCodePage) {
    // Without this service the conversions under test cannot run, so the test is skipped and not
    // failed.
    if (!platform::CreateMultiLanguage()) {
        GTEST_SKIP() << "the multi-language service is not available in this build";
    }
    // Set before the output is made and kept until the test ends, so the whole creation runs under
    // the row's code page.
    ScopedEnv codePage("DUNMERE_ACP", GetParam().codePage);
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes(GetParam().bytes), "data"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{GetParam().hostName});
}

// If the 5C in the Big5 row were read as a separator, the path would name a folder A5 with a file
// ".txt" in it. In the code page 1 row the bytes and the host name are identical, since the name
// is already UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteFileOutputCodePageTest,
    testing::Values(
        // U+4E2D U+6587 in GBK.
        CodePageCase{"Gbk", "936", "\xD6\xD0\xCE\xC4.txt", "\xE4\xB8\xAD\xE6\x96\x87.txt"},
        // U+529F in Big5: its second byte is 0x5C and must not split the name.
        CodePageCase{"Big5SecondByte5C", "950", "\xA5\x5C.txt", "\xE5\x8A\x9F.txt"},
        CodePageCase{"CodePageOneUtf8", "1", "\xE4\xB8\xAD.txt", "\xE4\xB8\xAD.txt"}),
    test_support::RowName());

// Placeholders made one after another by one output, which resolves a path in the folder of the
// last one from its leaf alone and is told each next path ahead, as the open flow tells it,
// against each path made by an output of its own, which resolves every path whole: the same
// results, the same causes and the same files. Paths are below the test folder; folders "sub",
// U+529F (Big5 A5 5C) and U+4E2D U+6587 (GBK D6 D0 CE C4) exist there.
struct SequenceRow {
    const char* name;
    const char* codePage;
    std::vector<std::string> paths;
    std::vector<std::string> files;  // every file afterwards, below the test folder, sorted
};

// The regular files below `root`, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(root).string());
        }
    }
    // The order is by unsigned bytes, and the expected lists must follow it: 'x' comes before a
    // name starting with E5, and "/a.txt" before "b.txt" after the same prefix, since '/' is 2F.
    std::sort(files.begin(), files.end());
    return files;
}

class ByteFileOutputSequenceTest : public testing::TestWithParam<SequenceRow> {
  protected:
    static void MakeFolders(const TempDir& dir) {
        dir.MakeDir("sub");
        dir.MakeDir("\xE5\x8A\x9F");
        dir.MakeDir("\xE4\xB8\xAD\xE6\x96\x87");
    }
    static std::string Bytes(const TempDir& dir, const std::string& path) {
        return platform::Utf16ToUtf8(dir.DevicePath()) + "\\" + path;
    }
    // The cause of the last failure, with the test folder's host path as "{dir}".
    static std::string Cause(const ByteFileOutput& output, const TempDir& dir) {
        // The two outputs work in different temporary folders, so their causes can be compared
        // only with the folder's path taken out.
        std::string cause = output.LastFailure();
        if (const auto at = cause.find(dir.Path().string()); at != std::string::npos) {
            cause.replace(at, dir.Path().string().size(), "{dir}");
        }
        return cause;
    }

    // Two folders with the same start content, one for the shared output and one for the separate
    // outputs, so that neither run finds files of the other.
    TempDir m_together;
    TempDir m_apart;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_P(ByteFileOutputSequenceTest, OneOutputGivesWhatAnOutputPerPathGives) {
    if (!platform::CreateMultiLanguage()) {
        GTEST_SKIP() << "the multi-language service is not available in this build";
    }
    const SequenceRow& row = GetParam();
    ScopedEnv codePage("DUNMERE_ACP", row.codePage);
    MakeFolders(m_together);
    MakeFolders(m_apart);
    ByteFileOutput together;
    for (std::size_t i = 0; i < row.paths.size(); ++i) {
        const std::string& path = row.paths[i];
        if (i + 1 < row.paths.size()) {
            // The next path is announced before the current one is created, and the last path has
            // no successor to announce. The hint must not alter any result, which is why the
            // separate outputs get none.
            together.Anticipate(Bytes(m_together, row.paths[i + 1]).c_str());
        }
        const bool made = together.CreateEmpty(Bytes(m_together, path).c_str());
        // Made anew on each pass, so it carries nothing over from the paths before.
        ByteFileOutput alone;
        const bool madeAlone = alone.CreateEmpty(Bytes(m_apart, path).c_str());
        EXPECT_EQ(made, madeAlone) << path;
        // A cause is compared only when both failed; if just one did, the check above has already
        // reported it.
        if (!made && !madeAlone) {
            EXPECT_EQ(Cause(together, m_together), Cause(alone, m_apart)) << path;
        }
    }
    // Both folders are held against the row's list, so an error common to the two ways is noticed
    // as well.
    EXPECT_EQ(FilesBelow(m_together.Path()), row.files);
    EXPECT_EQ(FilesBelow(m_apart.Path()), row.files);
}

std::vector<SequenceRow> SequenceRows() {
    // 304 characters, more than the 255 bytes common Linux file systems allow for a name, so the
    // file gets a shortened host name. The row asks for it twice and expects one file.
    const std::string longName = std::string(300, 'n') + ".txt";
    // In the Big5 row, A5 5C before "b.txt" is one character, so the file lands in the test folder
    // and not in a folder A5. In the GBK row D6 D0 is already complete, so the 5C after it does
    // separate, and the folder it names does not exist. Paths ending in a separator, "." or ".."
    // yield no file, yet "sub\b.txt" after them must still reach "sub". Likewise a missing folder
    // must fail again after successes in between.
    return {
        {"DotsAndDoubledSeparators",
         "936",
         {"sub\\a.txt", "sub\\.\\b.txt", "sub\\..\\c.txt", "sub\\\\d.txt", "sub/e.txt",
          "sub\\f.txt", ".\\sub\\g.txt", "sub\\h.txt"},
         {"c.txt", "sub/a.txt", "sub/b.txt", "sub/d.txt", "sub/e.txt", "sub/f.txt", "sub/g.txt",
          "sub/h.txt"}},
        {"FolderEndingsBetweenFiles",
         "936",
         {"sub\\a.txt", "sub\\", "sub\\.", "sub\\..", "sub\\a.txt\\", "sub\\b.txt"},
         {"sub/a.txt", "sub/b.txt"}},
        {"MissingFolderFailsEachTime",
         "936",
         {"missing\\a.txt", "missing\\b.txt", "sub\\c.txt", "missing\\d.txt", "sub\\e.txt"},
         {"sub/c.txt", "sub/e.txt"}},
        {"LetterCaseInOneFolder",
         "936",
         {"sub\\Readme.txt", "sub\\README.TXT", "SUB\\readme.txt", "sub\\readme.txt", "Sub\\x.txt"},
         {"sub/Readme.txt", "sub/x.txt"}},
        // A5 5C is one character: a folder before it is no folder of the path.
        {"Big5TrailByte5C",
         "950",
         {"\xA5\x5C\\a.txt", "\xA5\\b.txt", "\xA5\x5C\\c.txt", "x\xA5\\d.txt", "\xA5\x5C\\e.txt"},
         {"x\xE5\x8A\x9F"
          "d.txt",
          "\xE5\x8A\x9F/a.txt", "\xE5\x8A\x9F/c.txt", "\xE5\x8A\x9F/e.txt",
          "\xE5\x8A\x9F"
          "b.txt"}},
        {"GbkFolderAndAMissingOne",
         "936",
         {"\xD6\xD0\xCE\xC4\\a.txt", "\xD6\xD0\\b.txt", "\xD6\xD0\xCE\xC4\\c.txt"},
         {"\xE4\xB8\xAD\xE6\x96\x87/a.txt", "\xE4\xB8\xAD\xE6\x96\x87/c.txt"}},
        {"ShortenedNameAmongOthers",
         "936",
         {"sub\\a.txt", "sub\\" + longName, "sub\\b.txt", "sub\\" + longName},
         {"sub/a.txt", "sub/b.txt",
          "sub/" + platform::StoredHostName(std::u16string(longName.begin(), longName.end()))}},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, ByteFileOutputSequenceTest, testing::ValuesIn(SequenceRows()),
                         test_support::RowName());

}  // namespace
