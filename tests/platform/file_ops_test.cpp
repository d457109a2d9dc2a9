/*
 * Checks deleting files, removing directories and creating directories against a real temporary
 * folder. Each test builds entries through host paths, calls the platform function with the
 * matching device path, and then looks at the host again, so both the returned bool and the effect
 * on disk are covered. The rules differ from plain POSIX calls: names match in any ASCII letter
 * case, and a read-only file refuses deletion. The fixture's device must be in place before a
 * device path is used.
 */
#include "platform/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "platform/device_path.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

using platform_test::IsolatedDevice;
using test_support::Exists;
using test_support::TempDir;

class FileOpsTest : public testing::Test {
  protected:
    std::u16string Device(std::string_view name) const { return m_dir.DevicePath(name); }

    // The order of these members matters: m_device is initialised from the path of m_documents, so
    // that folder must be built first. Destruction runs backwards, so the device goes before the
    // folder it was given.
    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

// Each row prepares the folder, deletes one path and says what must be left.
struct DeleteCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    const char* target;
    // The expected return value. The two lists below are checked apart from it, so a call that
    // reports failure but still removes something is caught.
    bool succeeds;
    std::vector<const char*> remaining;
    std::vector<const char*> gone;
};

using test_support::PrintTo;

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class DeleteFileTest : public FileOpsTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteFileTest, DeletesOnlyWhatTheHandheldWould) {
    const auto& row = GetParam();
    row.prepare(m_dir);
    EXPECT_EQ(platform::DeleteFile(Device(row.target)), row.succeeds);
    for (const char* name : row.remaining) {
        EXPECT_TRUE(Exists(m_dir / name)) << name << " must stay";
    }
    for (const char* name : row.gone) {
        EXPECT_FALSE(Exists(m_dir / name)) << name << " must be gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteFileTest,
    testing::Values(DeleteCase{"WritableFile",
                               [](const TempDir& d) { d.WriteFile("a.txt", "x"); },
                               "a.txt",
                               true,
                               {},
                               {"a.txt"}},
                    DeleteCase{"ReadOnlyFileStays",
                               [](const TempDir& d) {
                                   // POSIX unlink asks for write permission on the folder, not on
                                   // the file, so a bare unlink would succeed here. The expected
                                   // refusal has to come from looking at the file's own mode.
                                   EXPECT_EQ(chmod(d.WriteFile("ro.txt", "x").c_str(), 0444), 0);
                               },
                               "ro.txt",
                               false,
                               {"ro.txt"},
                               {}},
                    DeleteCase{"DirectoryStays",
                               [](const TempDir& d) { d.MakeDir("dir"); },
                               "dir",
                               false,
                               {"dir"},
                               {}},
                    DeleteCase{"Missing", [](const TempDir&) {}, "absent", false, {}, {}},
                    DeleteCase{"OtherLetterCase",
                               [](const TempDir& d) { d.WriteFile("Readme.txt", "x"); },
                               "README.TXT",
                               true,
                               {},
                               {"Readme.txt"}},
                    DeleteCase{"LinkToDirectoryRemovesOnlyTheLink",
                               [](const TempDir& d) {
                                   // The file inside the target shows that the link was removed by
                                   // itself, without following it into the directory.
                                   d.WriteFile("target/keep.txt", "x");
                                   EXPECT_EQ(symlink((d / "target").c_str(), (d / "link").c_str()),
                                             0);
                               },
                               "link",
                               true,
                               {"target/keep.txt"},
                               {"link"}},
                    DeleteCase{"LinkToReadOnlyFileStays",
                               [](const TempDir& d) {
                                   // The mode that counts is that of the file behind the link:
                                   // 0444 on ro.txt protects the link too, and both must remain.
                                   EXPECT_EQ(chmod(d.WriteFile("ro.txt", "x").c_str(), 0444), 0);
                                   EXPECT_EQ(symlink("ro.txt", (d / "link").c_str()), 0);
                               },
                               "link",
                               false,
                               {"ro.txt", "link"},
                               {}}),
    test_support::RowName());

TEST_F(FileOpsTest, RemoveDirectoryOnlyRemovesEmptyDirectories) {
    m_dir.MakeDir("empty");
    m_dir.WriteFile("full/child.txt", "x");
    m_dir.WriteFile("file.txt", "x");
    // A directory with a child and a plain file are both refused, and the host is checked after
    // each call to show that nothing was lost.
    EXPECT_FALSE(platform::RemoveDirectory(Device("full")));
    EXPECT_TRUE(Exists(m_dir / "full/child.txt"));
    EXPECT_FALSE(platform::RemoveDirectory(Device("file.txt")));
    EXPECT_TRUE(Exists(m_dir / "file.txt"));
    // The folder was made as "empty", so this succeeds only if the name is looked up without
    // regard to letter case.
    EXPECT_TRUE(platform::RemoveDirectory(Device("EMPTY")));
    EXPECT_FALSE(Exists(m_dir / "empty"));
    EXPECT_FALSE(platform::RemoveDirectory(Device("empty"))) << "already gone";
    // A lone backslash is the device root, which must be refused as well.
    EXPECT_FALSE(platform::RemoveDirectory(u"\\"));
}

TEST_F(FileOpsTest, CreateDirectoryIsTrueWhenItExistsAfterwards) {
    EXPECT_TRUE(platform::CreateDirectory(Device("new")));
    struct stat st {};
    ASSERT_EQ(stat((m_dir / "new").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A second call on the same name still gives true, because the result tells whether the
    // directory is there, not whether this call made it.
    EXPECT_TRUE(platform::CreateDirectory(Device("new")));
    EXPECT_TRUE(platform::CreateDirectory(Device("NEW"))) << "exists in another letter case";
    // A single name on the host proves that "NEW" was matched to "new"; on a case-sensitive file
    // system a plain mkdir would have left two.
    EXPECT_EQ(test_support::HostNames(m_dir.Path()), std::vector<std::string>{"new"});
    // Missing parents are not created, and below, a file of the same name does not count as an
    // existing directory.
    EXPECT_FALSE(platform::CreateDirectory(Device("missing/child")));
    m_dir.WriteFile("file", "x");
    EXPECT_FALSE(platform::CreateDirectory(Device("file")));
}

}  // namespace
