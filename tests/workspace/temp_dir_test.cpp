#include "workspace/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "archive/output_path.h"
#include "archive/unzip_archive.h"
#include "platform/device_path.h"
#include "platform/program_path.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct TempDirCase {
    const char* name;
    std::u16string programPath;
    // Empty when the program path must yield no workspace at all.
    std::optional<std::u16string> tempDir;
};

using test_support::PrintTo;

class ComputeTempDirTest : public ::testing::TestWithParam<TempDirCase> {};

TEST_P(ComputeTempDirTest, IsTheProgramsFolderPlusTemp) {
    const auto computed = workspace::ComputeTempDir(GetParam().programPath);
    if (!GetParam().tempDir) {
        EXPECT_FALSE(computed.has_value());
        return;
    }
    // Stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(computed.has_value());
    EXPECT_EQ(std::u16string(platform::BoundedView(*computed)), *GetParam().tempDir);
}

// A folder name that makes the workspace path exactly `length` characters long.
std::u16string FolderForWorkspaceOf(std::size_t length) {
    // "\" + folder + "\Temp"
    return u"\\" + std::u16string(length - 6, u'd');
}

// A backslash is required, but the folder before it may be empty, which gives \Temp. The longest
// workspace accepted is 259 characters: 253 letters, the leading backslash and the five of \Temp.
// The last row is refused for its program path of 303 characters, although \a\Temp would be short.
INSTANTIATE_TEST_SUITE_P(
    ProgramPaths, ComputeTempDirTest,
    ::testing::Values(
        TempDirCase{"InAFolder", u"\\Program Files\\Tools\\viewer.exe",
                    u"\\Program Files\\Tools\\Temp"},
        TempDirCase{"InTheRoot", u"\\viewer.exe", u"\\Temp"},
        TempDirCase{"NoBackslash", u"viewer.exe", std::nullopt},
        TempDirCase{"Empty", u"", std::nullopt},
        TempDirCase{"WorkspaceOfMaximalLength", FolderForWorkspaceOf(259) + u"\\v",
                    FolderForWorkspaceOf(259) + u"\\Temp"},
        TempDirCase{"WorkspaceOneTooLong", FolderForWorkspaceOf(260) + u"\\v", std::nullopt},
        TempDirCase{"ProgramPathTooLong", u"\\a\\" + std::u16string(300, u'v'), std::nullopt}),
    test_support::RowName());

class InitTempDirTest : public ::testing::Test {
  protected:
    // The program path is set outside the fixture's members, so it is cleared here to keep it from
    // reaching the next test.
    void TearDown() override { platform::SetProgramPath(u""); }
    fs::path Private() const { return m_dir / "cache" / "dunmere-unzip" / "Temp"; }

    // Must stay declared before m_cache, whose initializer reads it.
    test_support::TempDir m_dir;
    test_support::ScopedEnv m_cache{"XDG_CACHE_HOME", (m_dir / "cache").string()};
};

TEST_F(InitTempDirTest, MakesThePrivateFolderAndTheWorkspaceTheOutputDirectory) {
    platform::SetProgramPath(m_dir.DevicePath("viewer.exe"));
    platform::WidePath tempDir{};
    archive::CUnzipArchive archive;
    workspace::InitTempDir(tempDir, archive);

    // The device path stays beside the program; the folder it leads to is the private one.
    EXPECT_EQ(std::u16string(platform::BoundedView(tempDir)), m_dir.DevicePath("Temp"));
    EXPECT_EQ(std::string(platform::BoundedView(archive::g_szOutputDir)),
              m_dir.DeviceBytes() + "\\Temp");
    EXPECT_FALSE(fs::exists(m_dir / "Temp"));
    // Both levels must be open to the owner alone. symlink_status does not follow links, so a link
    // to a directory would fail the check.
    for (const fs::path& folder : {Private().parent_path(), Private()}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder))) << folder;
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    }
    // The mapping has to work in both directions, and for a name that has no file yet: a.txt is
    // never created.
    EXPECT_EQ(platform::HostPathFromDevice(m_dir.DevicePath("Temp") + u"\\a.txt"),
              (Private() / "a.txt").string());
    EXPECT_EQ(platform::DevicePathFromHost((Private() / "a.txt").string()),
              m_dir.DevicePath("Temp") + u"\\a.txt");
}

TEST_F(InitTempDirTest, RunningAgainKeepsWhatTheWorkspaceHolds) {
    platform::SetProgramPath(m_dir.DevicePath("viewer.exe"));
    platform::WidePath tempDir{};
    archive::CUnzipArchive archive;
    workspace::InitTempDir(tempDir, archive);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // second call.
    std::ofstream(Private() / "kept") << "x";
    workspace::InitTempDir(tempDir, archive);
    EXPECT_TRUE(fs::exists(Private() / "kept"));
}

TEST_F(InitTempDirTest, ProgramPathWithoutBackslashChangesNothing) {
    platform::SetProgramPath(u"viewer.exe");
    platform::WidePath tempDir{};
    // Both destinations start with recognizable values, so that being left alone differs from
    // being cleared.
    platform::CopyBounded(tempDir, std::u16string_view(u"\\earlier\\Temp"));
    archive::CUnzipArchive archive;
    archive.SetOutputDir("\\chosen\\destination");
    workspace::InitTempDir(tempDir, archive);

    EXPECT_EQ(std::u16string(platform::BoundedView(tempDir)), u"\\earlier\\Temp");
    EXPECT_EQ(std::string(platform::BoundedView(archive::g_szOutputDir)), "\\chosen\\destination");
}

}  // namespace
