// Hives are trusted only when they are the user's: a hive file or folder of another user (root
// may own the machine hive), or one its group or others may write, is neither read nor written,
// with one line on standard error, and the file stays as it was. The lock beside a hive is
// never reached through a link and must be the user's; a lock that another process holds makes
// a read or save fail after a bounded wait instead of hanging.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/support/row_name.h"

namespace registry_test {
namespace {

namespace fs = std::filesystem;
using namespace platform::registry;

constexpr std::u16string_view kRecent = u"Software\\Dunmere\\Unzip\\Recent File List";
constexpr std::u16string_view kAppPaths =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";

constexpr std::string_view kUserHive =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
    "\"File1\"=\"\\\\a.zip\"\n";
constexpr std::string_view kMachineHive =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
    "Paths\\CEAPPMGR.EXE]\n@=\"/tmp/not-the-users-script\"\n";

// The user "nobody", whom files are given to where a second user is needed.
constexpr uid_t kOtherUser = 65534;

bool IsRoot() {
    return ::geteuid() == 0;
}

struct TrustRow {
    const char* name;
    Hive hive;
    // Done to the folder and its hive, written with mode 0600 (the folder is 0700).
    std::function<void(const fs::path& folder, const fs::path& hive)> change;
    // What the line on standard error says; empty when the hive is trusted and read.
    std::string refusal;
    bool needsRoot = false;
};

using test_support::PrintTo;

class HiveTrustTest : public RegistryFolderTest, public testing::WithParamInterface<TrustRow> {
  protected:
    void SetUp() override {
        if (GetParam().needsRoot && !IsRoot()) {
            GTEST_SKIP() << "giving a file to another user needs root";
        }
        fs::permissions(m_dir.Path(), fs::perms::owner_all);
        WriteHive(Text(), FileName());
        fs::permissions(HivePath(FileName()), fs::perms::owner_read | fs::perms::owner_write);
        GetParam().change(m_dir.Path(), HivePath(FileName()));
    }

    const char* FileName() const {
        return GetParam().hive == Hive::CurrentUser ? "HKCU.reg" : "HKLM.reg";
    }
    std::string_view Text() const {
        return GetParam().hive == Hive::CurrentUser ? kUserHive : kMachineHive;
    }
    std::u16string_view SubKey() const {
        return GetParam().hive == Hive::CurrentUser ? kRecent : kAppPaths;
    }
};

TEST_P(HiveTrustTest, ReadSetsAnUntrustedHiveAside) {
    testing::internal::CaptureStderr();
    const std::optional<Key> key = Key::Open(GetParam().hive, SubKey());
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    EXPECT_EQ(key.has_value(), GetParam().refusal.empty());
    if (GetParam().refusal.empty()) {
        EXPECT_EQ(diagnostics, "");
    } else {
        EXPECT_EQ(diagnostics, "registry: " + HivePath(FileName()).string() + ": " +
                                   GetParam().refusal + "; not trusted, read as empty\n");
    }
    // Neither renamed nor changed: it is not the user's to move.
    EXPECT_EQ(ReadHive(FileName()), Text());
}

TEST_P(HiveTrustTest, SaveLeavesAnUntrustedHiveAsItIs) {
    testing::internal::CaptureStderr();
    const bool saved = SetStringValues(GetParam().hive, SubKey(), {{u"File2", u"\\b.zip"}});
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    EXPECT_EQ(saved, GetParam().refusal.empty());
    if (GetParam().refusal.empty()) {
        EXPECT_NE(ReadHive(FileName()), Text());
    } else {
        EXPECT_NE(diagnostics.find(GetParam().refusal), std::string::npos) << diagnostics;
        EXPECT_NE(diagnostics.find("not changed"), std::string::npos) << diagnostics;
        EXPECT_EQ(ReadHive(FileName()), Text());
    }
}

void Chmod(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void GiveToOtherUser(const fs::path& path) {
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
}

const TrustRow kTrustRows[] = {
    {"UsersOwnPrivateHiveIsRead", Hive::CurrentUser, [](const fs::path&, const fs::path&) {}, ""},
    {"HiveReadableByAllIsRead", Hive::CurrentUser,
     [](const fs::path&, const fs::path& hive) { Chmod(hive, 0644); }, ""},
    {"HiveOthersMayWrite", Hive::CurrentUser,
     [](const fs::path&, const fs::path& hive) { Chmod(hive, 0666); },
     "the file may be written by others"},
    {"HiveItsGroupMayWrite", Hive::CurrentUser,
     [](const fs::path&, const fs::path& hive) { Chmod(hive, 0620); },
     "the file may be written by its group"},
    {"FolderOthersMayWrite", Hive::CurrentUser,
     [](const fs::path& folder, const fs::path&) { Chmod(folder, 0777); },
     "its folder may be written by others"},
    // The sticky bit keeps others from replacing the file, not from planting one before it.
    {"SharedStickyFolder", Hive::LocalMachine,
     [](const fs::path& folder, const fs::path&) { Chmod(folder, 01777); },
     "its folder may be written by others"},
    {"MachineHiveOthersMayWrite", Hive::LocalMachine,
     [](const fs::path&, const fs::path& hive) { Chmod(hive, 0666); },
     "the file may be written by others"},
    {"AnotherUsersHive", Hive::CurrentUser,
     [](const fs::path&, const fs::path& hive) { GiveToOtherUser(hive); },
     "the file belongs to user 65534, not to user 0", true},
    {"AnotherUsersMachineHive", Hive::LocalMachine,
     [](const fs::path&, const fs::path& hive) { GiveToOtherUser(hive); },
     "the file belongs to user 65534, not to user 0", true},
    {"AnotherUsersFolder", Hive::CurrentUser,
     [](const fs::path& folder, const fs::path&) { GiveToOtherUser(folder); },
     "its folder belongs to user 65534, not to user 0", true},
};

INSTANTIATE_TEST_SUITE_P(Owners, HiveTrustTest, testing::ValuesIn(kTrustRows),
                         test_support::RowName());

// A process that holds a hive's lock until it is released (or for `holdFor`, when given).
class LockHolder {
  public:
    LockHolder(const fs::path& lockPath, std::optional<std::chrono::milliseconds> holdFor) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            (void)::write(ready[1], &held, 1);
            if (holdFor) {
                ::usleep(static_cast<useconds_t>(holdFor->count() * 1000));
            } else {
                char ignored;
                (void)::read(release[0], &ignored, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 0;
        m_held = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (m_release >= 0) {
            ::close(m_release);
        }
        if (m_child > 0) {
            ::waitpid(m_child, nullptr, 0);
        }
    }
    bool Held() const { return m_held; }

  private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_held = false;
};

class HiveLockTest : public RegistryFolderTest {
  protected:
    fs::path LockPath() const { return m_dir / "HKCU.reg.lock"; }
};

TEST_F(HiveLockTest, LockHeldByAnotherProcessFailsTheSaveInsteadOfHanging) {
    WriteHive(kUserHive);
    const LockHolder holder(LockPath(), std::nullopt);
    ASSERT_TRUE(holder.Held());
    testing::internal::CaptureStderr();
    const bool saved = SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}});
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(diagnostics.find("is held by another process"), std::string::npos) << diagnostics;
    EXPECT_EQ(ReadHive(), kUserHive);
}

// A damaged hive is set aside under the lock; while another process holds it, the hive reads
// as empty and the file stays where it is.
TEST_F(HiveLockTest, LockHeldByAnotherProcessLeavesADamagedHiveInPlace) {
    const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software";
    WriteHive(damaged);
    const LockHolder holder(LockPath(), std::nullopt);
    ASSERT_TRUE(holder.Held());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostics.find("is held by another process"), std::string::npos) << diagnostics;
    EXPECT_EQ(ReadHive(), damaged);
}

TEST_F(HiveLockTest, LockReleasedWhileWaitingIsTaken) {
    WriteHive(kUserHive);
    const LockHolder holder(LockPath(), std::chrono::milliseconds(300));
    ASSERT_TRUE(holder.Held());
    EXPECT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}}));
    EXPECT_NE(ReadHive().find("File2"), std::string::npos);
}

// A link in the lock's place could make the save create or lock a file anywhere; it is refused
// and where it points stays untouched.
TEST_F(HiveLockTest, LinkedLockIsRefused) {
    WriteHive(kUserHive);
    const fs::path elsewhere = m_dir / "victim-home" / "planted.txt";
    fs::create_directory(elsewhere.parent_path());
    fs::create_symlink(elsewhere, LockPath());
    testing::internal::CaptureStderr();
    const bool saved = SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}});
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(diagnostics.find(LockPath().string() + " is a link"), std::string::npos)
        << diagnostics;
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(ReadHive(), kUserHive);
}

TEST_F(HiveLockTest, AnotherUsersLockIsRefused) {
    if (!IsRoot()) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    WriteHive(kUserHive);
    ::close(::open(LockPath().c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_EQ(::chown(LockPath().c_str(), kOtherUser, kOtherUser), 0);
    testing::internal::CaptureStderr();
    const bool saved = SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}});
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(diagnostics.find("belongs to user 65534"), std::string::npos) << diagnostics;
    EXPECT_EQ(ReadHive(), kUserHive);
}

// A missing folder is made private to the user whatever the umask, so that the hive saved in it
// is trusted when it is read again.
TEST_F(HiveLockTest, FolderMadeForAHiveIsTheUsersWhateverTheUmask) {
    const fs::path folder = m_dir / "new" / "registry";
    m_env.Set("DUNMERE_REGISTRY_DIR", folder.string());
    const mode_t old = ::umask(0);
    const bool saved = SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}});
    ::umask(old);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat((folder / "HKCU.reg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(Key::Open(Hive::CurrentUser, kRecent));
}

}  // namespace
}  // namespace registry_test
