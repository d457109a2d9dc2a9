/*
 * Checks that the program path names the running executable until a driver sets another one, and
 * that setting an empty path brings the first one back.
 */
#include "platform/program_path.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/device_path.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_dir.h"

namespace {

class ProgramPathTest : public testing::Test {
  protected:
    // The setting is not held by the fixture, so an override has to be undone here or it would
    // reach the next test.
    void TearDown() override { platform::SetProgramPath(u""); }

    test_support::TempDir m_documents;
    platform_test::IsolatedDevice m_device{m_documents.Path()};
};

TEST_F(ProgramPathTest, DefaultIsTheRunningExecutable) {
    const std::u16string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), u'\\');
    struct stat self {};
    struct stat found {};
    ASSERT_EQ(stat("/proc/self/exe", &self), 0);
    ASSERT_EQ(stat(platform::HostPathFromDevice(path).c_str(), &found), 0);
    // Device and inode together identify a file, so the two paths may be spelled differently.
    EXPECT_EQ(found.st_dev, self.st_dev);
    EXPECT_EQ(found.st_ino, self.st_ino);
}

TEST_F(ProgramPathTest, DriverOverridesAndEmptyRestores) {
    const std::u16string original = platform::ProgramPath();
    platform::SetProgramPath(u"\\Program Files\\Tools\\viewer.exe");
    EXPECT_EQ(platform::ProgramPath(), u"\\Program Files\\Tools\\viewer.exe");
    platform::SetProgramPath(u"\\viewer.exe");
    EXPECT_EQ(platform::ProgramPath(), u"\\viewer.exe");
    platform::SetProgramPath(u"");
    EXPECT_EQ(platform::ProgramPath(), original);
}

}  // namespace
