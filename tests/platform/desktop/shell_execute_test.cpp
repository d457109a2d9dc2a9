/*
 * Starts programs through ShellExecuteExA and checks what they were given, using a script that
 * records its arguments and working directory. A test fills in a record, makes the call, releases
 * the script and then reads what it recorded. The failing cases use the same fixture and expect
 * FALSE, a reason code in hInstApp and an empty record.
 */
#include "platform/desktop/shell_execute.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/recording_script.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace desktop_test {
namespace {

using namespace platform::desktop;
using test_support::ExpectedRecord;
using test_support::RecordingScript;

// hInstApp has a handle type but carries a number: above 32 means started, and lower values are
// error codes. Converting it lets the tests compare it as an integer.
std::uintptr_t InstanceValue(HINSTANCE instance) {
    return reinterpret_cast<std::uintptr_t>(instance);
}

class ShellExecuteTest : public testing::Test {
  protected:
    ShellExecuteTest() : m_script(m_dir.Path(), "program") {}
    // Releases the script here as well, so that a test that leaves early on a failed ASSERT does
    // not skip it.
    ~ShellExecuteTest() override { m_script.Release(); }

    // lpFile points into m_file, so the name outlives the caller's temporary string. A second call
    // in the same test would change the text under the first record, so use one record at a time.
    SHELLEXECUTEINFOA Record(const std::string& file) {
        m_file = file;
        SHELLEXECUTEINFOA info{};
        info.cbSize = kShellExecuteInfoSize;
        info.lpFile = m_file.c_str();
        return info;
    }

    test_support::TempDir m_dir;
    RecordingScript m_script;
    std::string m_file;
};

TEST_F(ShellExecuteTest, StartsTheProgramWithItsWordsInTheGivenDirectory) {
    test_support::TempDir elsewhere;
    SHELLEXECUTEINFOA info = Record(m_script.Path().string());
    info.lpParameters = "one \"two words\" .\\three";
    // Held in a named string because lpDirectory keeps a bare pointer, which must stay valid until
    // the call has been made.
    const std::string directory = elsewhere.Path().string();
    info.lpDirectory = directory.c_str();
    ASSERT_EQ(ShellExecuteExA(&info), TRUE);
    EXPECT_GT(InstanceValue(info.hInstApp), 32u);
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(),
              ExpectedRecord({"one", "two words", ".\\three"}, elsewhere.Path()));
}

TEST_F(ShellExecuteTest, WithoutADirectoryTheCallersIsInherited) {
    SHELLEXECUTEINFOA info = Record(m_script.Path().string());
    ASSERT_EQ(ShellExecuteExA(&info), TRUE);
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(), ExpectedRecord({}, std::filesystem::current_path()));
}

TEST_F(ShellExecuteTest, ABareNameIsFoundOnThePath) {
    test_support::ScopedEnv env;
    // The first entry does not exist, so the search must carry on to the second. The explicit
    // "open" verb is expected to act like the null verb of the other tests.
    env.Set("PATH", "/nonexistent:" + m_dir.Path().string());
    SHELLEXECUTEINFOA info = Record("program");
    info.lpVerb = "open";
    info.lpParameters = "x";
    ASSERT_EQ(ShellExecuteExA(&info), TRUE);
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(), ExpectedRecord({"x"}, std::filesystem::current_path()));
}

// Starts that fail: FALSE, the reason in hInstApp, and nothing runs.
struct FailureRow {
    const char* name;
    std::string file;  // "@DIR@" is the test's folder
    const char* verb;
    const char* directory;
    std::uintptr_t code;
};

using test_support::PrintTo;

// WithParamInterface adds the row without bringing in a second testing::Test base, which
// TestWithParam would do.
class ShellExecuteFailureTest : public ShellExecuteTest,
                                public testing::WithParamInterface<FailureRow> {};

TEST_P(ShellExecuteFailureTest, StartsNothing) {
    std::ofstream(m_dir / "document.txt") << "text\n";
    std::filesystem::create_directory(m_dir / "folder");
    std::string file = GetParam().file;
    if (const auto at = file.find("@DIR@"); at != std::string::npos) {
        // 5 is the length of "@DIR@". The real folder is not known until the test runs, so the
        // table cannot hold it.
        file.replace(at, 5, m_dir.Path().string());
    }
    SHELLEXECUTEINFOA info = Record(file);
    info.lpVerb = GetParam().verb;
    info.lpDirectory = GetParam().directory;
    EXPECT_EQ(ShellExecuteExA(&info), FALSE);
    EXPECT_EQ(InstanceValue(info.hInstApp), GetParam().code);
    // Released before reading, so that a program started by mistake would not be held back from
    // leaving its record.
    m_script.Release();
    EXPECT_EQ(m_script.Record(), "");
}

// document.txt/x uses a file as a folder, which gives "path not found" rather than "file not
// found". The document and the folder both exist but cannot be run, hence access denied. The last
// row names a good program, yet a missing working directory stops the start and is reported as
// SE_ERR_FNF.
INSTANTIATE_TEST_SUITE_P(
    Starts, ShellExecuteFailureTest,
    testing::Values(
        FailureRow{"NoSuchFile", "@DIR@/missing", nullptr, nullptr, SE_ERR_FNF},
        FailureRow{"NoSuchFolderOnTheWay", "@DIR@/document.txt/x", nullptr, nullptr, SE_ERR_PNF},
        FailureRow{"EmptyFile", "", nullptr, nullptr, SE_ERR_FNF},
        FailureRow{"Document", "@DIR@/document.txt", nullptr, nullptr, SE_ERR_ACCESSDENIED},
        FailureRow{"Folder", "@DIR@/folder", nullptr, nullptr, SE_ERR_ACCESSDENIED},
        FailureRow{"OtherVerb", "@DIR@/program", "print", nullptr, SE_ERR_NOASSOC},
        FailureRow{"MissingDirectory", "@DIR@/program", nullptr, "/nonexistent/dir", SE_ERR_FNF}),
    test_support::RowName());

TEST_F(ShellExecuteTest, RefusesARecordOfAnotherSize) {
    SHELLEXECUTEINFOA info = Record(m_script.Path().string());
    // The file is a valid program, so the size alone causes the refusal.
    info.cbSize = kShellExecuteInfoSize + 4;
    EXPECT_EQ(ShellExecuteExA(&info), FALSE);
    EXPECT_EQ(ShellExecuteExA(nullptr), FALSE);
    m_script.Release();
    EXPECT_EQ(m_script.Record(), "");
}

}  // namespace
}  // namespace desktop_test
