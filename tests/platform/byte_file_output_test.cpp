#include "platform/byte_file_output.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/device_path.h"
#include "platform/multi_language.h"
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
        return platform::Utf16ToUtf8(m_dir.DevicePath()) + "\\" + std::string(name);
    }

    static bool Write(ByteFileOutput& output, const std::string& path, std::string_view data) {
        auto file = output.Create(path.c_str());
        if (!file) {
            return false;
        }
        return file->Write(data.data(), data.size()) == data.size() && file->Close();
    }

    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_F(ByteFileOutputTest, CreatesWritesAndTruncates) {
    m_dir.WriteFile("out.bin", "old content that is longer");
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("out.bin"), std::string("new\0data", 8)));
    EXPECT_EQ(ReadBytes(m_dir / "out.bin"), std::string("new\0data", 8));
    ASSERT_TRUE(Write(output, PathBytes("empty.bin"), ""));
    EXPECT_EQ(ReadBytes(m_dir / "empty.bin"), "");
}

TEST_F(ByteFileOutputTest, ExistingNameInOtherCaseIsTruncatedAndKeepsItsName) {
    m_dir.WriteFile("Readme.txt", std::string(100, 'x'));
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("README.TXT"), "short"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "short");
}

TEST_F(ByteFileOutputTest, NamesCreatedInOneOperationAreFoundAgain) {
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("Readme.txt"), "first"));
    ASSERT_TRUE(Write(output, PathBytes("README.TXT"), "second"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"Readme.txt"});
    EXPECT_EQ(ReadBytes(m_dir / "Readme.txt"), "second");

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
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(HostNames(m_dir.Path()), expected);
    EXPECT_EQ(ReadBytes(m_dir / "file299.txt"), "file299.txt");
}

TEST_F(ByteFileOutputTest, FolderInOtherCaseIsUsed) {
    m_dir.MakeDir("Sub");
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes("SUB\\inner.txt"), "in"));
    EXPECT_EQ(ReadBytes(m_dir / "Sub/inner.txt"), "in");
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
    m_dir.MakeDir("dir");
    ByteFileOutput output;
    if (GetParam().relative == nullptr) {
        EXPECT_FALSE(output.Create(nullptr).has_value());
        EXPECT_FALSE(output.Create("").has_value());
    } else {
        EXPECT_FALSE(output.Create(PathBytes(GetParam().relative).c_str()).has_value());
    }
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{"dir"});
    std::string cause = GetParam().cause;
    if (const auto at = cause.find("{dir}"); at != std::string::npos) {
        cause.replace(at, 5, m_dir.Path());
    }
    EXPECT_EQ(output.LastFailure(), cause);
}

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
    TempDir m_private;
};

TEST_P(ByteFileOutputPlantedTest, NothingOutsideTheFolderChanges) {
    const PlantedCase& row = GetParam();
    m_private.WriteFile("secret.txt", "private");
    if (row.target != nullptr) {
        ASSERT_EQ(symlink((m_private / row.target).c_str(), (m_dir / row.planted).c_str()), 0);
    } else {
        ASSERT_EQ(mkfifo((m_dir / row.planted).c_str(), 0600), 0);
    }
    ByteFileOutput output;
    const bool written = Write(output, PathBytes("a.txt"), "archive content");

    EXPECT_EQ(HostNames(m_private.Path()), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(ReadBytes(m_private / "secret.txt"), "private");
    if (row.kept == nullptr) {
        EXPECT_FALSE(written);
        return;
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{row.kept});
    struct stat st {};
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
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::size_t first = file->Write(data.data(), data.size());
    const std::size_t second = file->Write(data.data(), data.size());
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);
    EXPECT_EQ(first, 40u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(file->Error(), EFBIG);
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
    platform::OutputFile moved = std::move(*file);
    EXPECT_EQ(moved.Write("abc", 3), 0u);
}

TEST_F(ByteFileOutputTest, MovedFileKeepsWriting) {
    ByteFileOutput output;
    auto file = output.Create(PathBytes("m.bin").c_str());
    ASSERT_TRUE(file.has_value());
    platform::OutputFile moved = std::move(*file);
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
    if (!platform::CreateMultiLanguage()) {
        GTEST_SKIP() << "the multi-language service is not available in this build";
    }
    ScopedEnv codePage("DUNMERE_ACP", GetParam().codePage);
    ByteFileOutput output;
    ASSERT_TRUE(Write(output, PathBytes(GetParam().bytes), "data"));
    EXPECT_EQ(HostNames(m_dir.Path()), std::vector<std::string>{GetParam().hostName});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ByteFileOutputCodePageTest,
    testing::Values(
        // U+4E2D U+6587 in GBK.
        CodePageCase{"Gbk", "936", "\xD6\xD0\xCE\xC4.txt", "\xE4\xB8\xAD\xE6\x96\x87.txt"},
        // U+529F in Big5: its second byte is 0x5C and must not split the name.
        CodePageCase{"Big5SecondByte5C", "950", "\xA5\x5C.txt", "\xE5\x8A\x9F.txt"},
        CodePageCase{"CodePageOneUtf8", "1", "\xE4\xB8\xAD.txt", "\xE4\xB8\xAD.txt"}),
    test_support::RowName());

}  // namespace
