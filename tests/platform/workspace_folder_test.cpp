// The private folder the workspace leads to: made 0700 where missing, and refused, with the
// reason, when what is there is not a private folder of this user. A refused folder is left
// exactly as it was.

#include "platform/workspace_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::HostNames;
using test_support::ScopedEnv;
using test_support::TempDir;

// The last part of the program's device path is replaced by "Temp". A path without a backslash
// names no folder, so the result is empty.
TEST(WorkspaceDevicePathTest, IsTheProgramsFolderAndTemp) {
    EXPECT_EQ(platform::WorkspaceDevicePath(u"\\usr\\bin\\dunmere-unzip"), u"\\usr\\bin\\Temp");
    EXPECT_EQ(platform::WorkspaceDevicePath(u"\\viewer"), u"\\Temp");
    EXPECT_EQ(platform::WorkspaceDevicePath(u"viewer"), u"");
}

// Points the cache home into a fresh folder, so the tests leave the user's real cache alone. The
// cache home itself does not exist yet when a test starts.
class WorkspaceFolderTest : public testing::Test {
  protected:
    std::string Cache() const { return m_dir / "cache/dunmere-unzip"; }
    std::string Workspace() const { return Cache() + "/Temp"; }

    // m_dir must stay declared before m_cache: members are initialised in order of declaration,
    // and the value of m_cache is built from m_dir.
    TempDir m_dir;
    ScopedEnv m_cache{"XDG_CACHE_HOME", m_dir / "cache"};
};

TEST_F(WorkspaceFolderTest, MissingFoldersAreMadeForTheUserAlone) {
    EXPECT_EQ(platform::PrivateCacheFolder(), Cache());
    EXPECT_EQ(platform::WorkspaceHostPath(), Workspace());
    // The walk stops at the first folder it cannot open: here the cache home itself.
    EXPECT_EQ(
        platform::WorkspaceRefusal().value_or(""),
        "cannot open the folder " + (m_dir / "cache").string() + ": No such file or directory");
    EXPECT_EQ(platform::PrepareWorkspace(), std::nullopt);
    for (const std::string& folder : {Cache(), Workspace()}) {
        struct stat st {};
        ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
        EXPECT_EQ(st.st_uid, geteuid()) << folder;
    }
    EXPECT_EQ(platform::WorkspaceRefusal(), std::nullopt);
}

// After the walk, the workspace's host path opens the folder the walk reached, whatever stands
// under that path now; a refused walk lets no open of it succeed.
TEST_F(WorkspaceFolderTest, LaterOpensGoThroughTheWalkedFolder) {
    ASSERT_EQ(platform::PrepareWorkspace(), std::nullopt);
    const auto walked = platform::DirectoryHandle::Open(Workspace());
    ASSERT_TRUE(walked.has_value());
    const auto identity = walked->Id();
    std::filesystem::rename(Workspace(), Cache() + "/moved");
    std::filesystem::create_directory(m_dir / "elsewhere");
    ASSERT_EQ(symlink((m_dir / "elsewhere").c_str(), Workspace().c_str()), 0);
    for (const auto& opened : {platform::DirectoryHandle::Open(Workspace()),
                               platform::DirectoryHandle::OpenNoFollow(Workspace())}) {
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->Id(), identity);
    }
    const auto file = platform::OpenInWalkedWorkspace(Workspace() + "/a.txt", O_WRONLY | O_CREAT);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(std::filesystem::exists(Cache() + "/moved/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "elsewhere" / "a.txt"));

    // The link is refused by the next walk, and from then on nothing opens the path.
    EXPECT_EQ(platform::PrepareWorkspace().value_or(""), Workspace() + " is a symbolic link");
    EXPECT_FALSE(platform::DirectoryHandle::Open(Workspace()).has_value());
    const auto refused =
        platform::OpenInWalkedWorkspace(Workspace() + "/b.txt", O_WRONLY | O_CREAT);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->Valid());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "elsewhere"));
}

TEST_F(WorkspaceFolderTest, RelativeCacheHomeIsIgnored) {
    // Overrides the value from the fixture. A relative cache home is passed over in favour of
    // ".cache" under HOME.
    const ScopedEnv relative("XDG_CACHE_HOME", "relative/cache");
    const ScopedEnv home("HOME", m_dir.Path());
    EXPECT_EQ(platform::PrivateCacheFolder(), m_dir / ".cache/dunmere-unzip");
}

TEST_F(WorkspaceFolderTest, ASecondInstanceGetsAFolderOfItsOwn) {
    // The name is state of the whole process: it changes what WorkspaceHostPath and
    // PrepareWorkspace work on until it is set again.
    platform::UseWorkspaceFolder("Temp-4242");
    EXPECT_EQ(platform::WorkspaceHostPath(), Cache() + "/Temp-4242");
    EXPECT_EQ(platform::PrepareWorkspace(), std::nullopt);
    // An empty name selects "Temp" again. Without this, later tests in the same process would
    // still work in "Temp-4242".
    platform::UseWorkspaceFolder("");
    EXPECT_EQ(platform::WorkspaceHostPath(), Workspace());
    // Only the prepared folder exists; asking for the path of "Temp" did not create it.
    EXPECT_EQ(HostNames(Cache()), std::vector<std::string>{"Temp-4242"});
}

// The first claim holds "Temp" while its descriptor lives, through the user's own file
// "Temp.lock" (0600) in the private folder; a claim meanwhile (flock locks belong
// to the open file, so a second one in this process conflicts as another process's would) works
// in a folder of this process instead; once the first lets go, "Temp" is free again.
TEST_F(WorkspaceFolderTest, OneClaimHoldsTempAtATime) {
    platform::UniqueFd first = platform::ClaimWorkspace();
    ASSERT_TRUE(first.Valid());
    EXPECT_EQ(platform::WorkspaceHostPath(), Workspace());
    struct stat st {};
    ASSERT_EQ(lstat((Cache() + "/Temp.lock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const platform::UniqueFd second = platform::ClaimWorkspace();
    EXPECT_FALSE(second.Valid());
    EXPECT_EQ(platform::WorkspaceHostPath(), Cache() + "/Temp-" + std::to_string(getpid()));

    first.Close();
    const platform::UniqueFd third = platform::ClaimWorkspace();
    EXPECT_TRUE(third.Valid());
    EXPECT_EQ(platform::WorkspaceHostPath(), Workspace());
}

// A cache folder that is a link is never entered, not even for the lock file.
TEST_F(WorkspaceFolderTest, NoClaimThroughALinkedCacheFolder) {
    const TempDir elsewhere;
    // Makes only the parent, since the link has to take the place of the cache folder itself.
    std::filesystem::create_directories(m_dir / "cache");
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), Cache().c_str()), 0);
    EXPECT_FALSE(platform::ClaimWorkspace().Valid());
    EXPECT_EQ(HostNames(elsewhere.Path()), std::vector<std::string>{});
    // Selects "Temp" for the tests that follow, whatever name the claim left behind.
    platform::UseWorkspaceFolder("");
}

// Someone who can write the folder above swaps a folder on the way to the lock file for a link to
// another folder of the user's, again and again, while claims are made: the lock file is reached
// by descriptors, so it is never made or locked in the other folder. The swaps are real races,
// run for a fixed number of claims; nothing in the check depends on how they interleave.
struct ClaimSwapRow {
    const char* name;
    const char* swapped;  // below the test's folder: the folder exchanged for a link
    // The link belongs to another user (which only root can arrange); a link of the user's own
    // above the private folder is followed, as the cache home may be one.
    bool othersLink;
};

using test_support::PrintTo;

class ClaimSwapTest : public WorkspaceFolderTest,
                      public testing::WithParamInterface<ClaimSwapRow> {};

TEST_P(ClaimSwapTest, NeverLeadsTheLockElsewhere) {
    const ClaimSwapRow& row = GetParam();
    if (row.othersLink && geteuid() != 0) {
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    }
    platform::ClaimWorkspace();  // makes the private folders
    // The other folder looks like the one it replaces, down to a private folder of the program.
    const std::filesystem::path victim = m_dir / "victim";
    std::filesystem::create_directories(victim / "dunmere-unzip");
    std::filesystem::permissions(victim, std::filesystem::perms::owner_all);
    std::filesystem::permissions(victim / "dunmere-unzip", std::filesystem::perms::owner_all);
    const std::filesystem::path swapped = m_dir / row.swapped;
    const std::filesystem::path target =
        swapped.filename() == "dunmere-unzip" ? victim / "dunmere-unzip" : victim;
    const std::string link = (swapped.parent_path() / ".link").string();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    if (row.othersLink) {
        ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    }
    std::atomic<bool> done{false};
    std::thread attacker([&] {
        while (!done) {
            renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
        }
    });
    int claimed = 0;
    for (int round = 0; round < 20000; ++round) {
        claimed += platform::ClaimWorkspace().Valid() ? 1 : 0;
    }
    done = true;
    attacker.join();
    platform::UseWorkspaceFolder("");
    EXPECT_EQ(HostNames(victim / "dunmere-unzip"), std::vector<std::string>{});
    EXPECT_EQ(HostNames(victim), std::vector<std::string>{"dunmere-unzip"});
    // The claims that found the real folders still took the lock.
    EXPECT_GT(claimed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, ClaimSwapTest,
    testing::Values(ClaimSwapRow{"PrivateCacheFolder", "cache/dunmere-unzip", false},
                    ClaimSwapRow{"CacheHomeToAnotherUsersLink", "cache", true}),
    test_support::RowName());

// What was there before the program looked, and the start of the reason it gives.
struct RefusedCase {
    const char* name;
    // Sets up the bad state. `cache` is the program's cache folder, not yet made, and `elsewhere`
    // an existing folder outside it for links to lead to. A plain function pointer is enough
    // because the lambdas capture nothing.
    void (*plant)(const std::string& cache, const std::string& elsewhere);
    // Matched as a part of the message, so it may stop early, as "(mode 1777" does.
    const char* reason;  // after the folder's path
    bool needsRoot;
};

void MakePrivate(const std::string& path) {
    mkdir(path.c_str(), 0700);
}

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would add a second Test base.
class WorkspaceRefusedTest : public WorkspaceFolderTest,
                             public testing::WithParamInterface<RefusedCase> {};

TEST_P(WorkspaceRefusedTest, IsNotUsedAndStaysAsItWas) {
    const RefusedCase& row = GetParam();
    // Without root the chown in the row would fail, the folder would stay the user's own and no
    // refusal would come.
    if (row.needsRoot && geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    const TempDir elsewhere;
    // The cache home may be open to others: the refusals expected below concern the program's
    // folder and the workspace in it.
    mkdir((m_dir / "cache").c_str(), 0755);
    row.plant(Cache(), elsewhere.Path());
    const auto before = HostNames(elsewhere.Path());

    const auto refusal = platform::PrepareWorkspace();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(row.reason), std::string::npos) << *refusal;
    // Looking again gives the same reason, so preparing the workspace did not repair or replace
    // what it refused.
    EXPECT_EQ(platform::WorkspaceRefusal(), refusal);
    EXPECT_EQ(HostNames(elsewhere.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkspaceRefusedTest,
    testing::Values(RefusedCase{"CacheFolderIsALink",
                                [](const std::string& cache, const std::string& elsewhere) {
                                    symlink(elsewhere.c_str(), cache.c_str());
                                },
                                " is a symbolic link", false},
                    RefusedCase{"WorkspaceIsALink",
                                [](const std::string& cache, const std::string& elsewhere) {
                                    MakePrivate(cache);
                                    symlink(elsewhere.c_str(), (cache + "/Temp").c_str());
                                },
                                "/Temp is a symbolic link", false},
                    RefusedCase{"WorkspaceIsAFile",
                                [](const std::string& cache, const std::string&) {
                                    MakePrivate(cache);
                                    close(creat((cache + "/Temp").c_str(), 0600));
                                },
                                "/Temp is not a directory", false},
                    RefusedCase{"StickyWorkspaceOpenToAll",
                                [](const std::string& cache, const std::string&) {
                                    MakePrivate(cache);
                                    mkdir((cache + "/Temp").c_str(), 0700);
                                    // Set with chmod because mkdir applies the umask: with 022, a
                                    // mode of 1777 would lose its write bits for others.
                                    chmod((cache + "/Temp").c_str(), 01777);
                                },
                                "/Temp can be reached by other users (mode 1777", false},
                    RefusedCase{"CacheFolderReadableByOthers",
                                [](const std::string& cache, const std::string&) {
                                    mkdir(cache.c_str(), 0700);
                                    // Under a umask of 077, mkdir with 0755 would give 0700, a
                                    // private folder that is not refused.
                                    chmod(cache.c_str(), 0755);
                                },
                                " can be reached by other users (mode 0755", false},
                    RefusedCase{"WorkspaceOfAnotherUser",
                                [](const std::string& cache, const std::string&) {
                                    MakePrivate(cache);
                                    mkdir((cache + "/Temp").c_str(), 0700);
                                    // chown takes plain numbers, so no account with this id has to
                                    // exist.
                                    chown((cache + "/Temp").c_str(), 65534, 65534);
                                },
                                "/Temp belongs to user 65534", true}),
    test_support::RowName());

}  // namespace
