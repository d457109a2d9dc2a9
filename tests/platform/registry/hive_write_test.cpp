/*
 * Runs SetStringValues and DeleteValues against real hive files in a folder of the test's own and
 * compares bytes, file names, inodes and permission bits. A test seeds HKCU.reg with WriteHive
 * where it needs earlier content, calls a writer, then reads the text back with ReadHive or a
 * value through a newly opened Key. A save puts a new file in the old one's place, so a changed
 * inode means "written" and an equal one "left alone". The exact text comparisons also fix the
 * layout: header, blank line, then sections parted by blank lines.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/support/host_files.h"

namespace registry_test {
namespace {

using namespace platform::registry;

constexpr std::u16string_view kRecent = u"Software\\Dunmere\\Unzip\\Recent File List";

// The value as the wide query gives it, or "<missing>".
std::u16string ReadString(Hive hive, std::u16string_view subKey, std::u16string_view name) {
    // Opened anew on each call, so the answer reflects the file as it is now and not an earlier
    // snapshot.
    const auto key = Key::Open(hive, subKey);
    if (!key) {
        return u"<no key>";
    }
    std::array<char16_t, 260> text{};
    // The size is in bytes, not characters: 260 units of two bytes make 520. A longer value fails
    // the query and also reads as "<missing>".
    std::uint32_t size = sizeof text;
    if (key->QueryValueW(name, nullptr, text.data(), &size) != kErrorSuccess) {
        return u"<missing>";
    }
    return text.data();
}

// Gives 0 when the file cannot be examined, so comparing two results says something only if the
// file exists.
ino_t Inode(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class HiveWriteTest : public RegistryFolderTest {};

TEST_F(HiveWriteTest, SetCreatesTheKeyAndTheFile) {
    // The expected text shows the encoding: the value's backslashes are doubled and U+4E2D becomes
    // the UTF-8 bytes E4 B8 AD, while the key path in brackets keeps single backslashes. The empty
    // File2 is stored as a value.
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent,
                                {{u"File1", u"\\My Documents\\\u4E2D.zip"}, {u"File2", u""}}));
    EXPECT_EQ(ReadHive(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
              "\"File1\"=\"\\\\My Documents\\\\\xE4\xB8\xAD.zip\"\n\"File2\"=\"\"\n");
    EXPECT_EQ(ReadString(Hive::CurrentUser, kRecent, u"File1"), u"\\My Documents\\\u4E2D.zip");
    // An empty result differs from "<missing>", so this proves that the value exists.
    EXPECT_EQ(ReadString(Hive::CurrentUser, kRecent, u"File2"), u"");
    // Only the hive and its lock file: no temporary file is left behind.
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
}

TEST_F(HiveWriteTest, SetReplacesAValueInPlaceWhateverTheCaseOfItsName) {
    WriteHive("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"File1\"=\"old\"\n\"File2\"=\"two\"\n");
    // Both the key and the value name differ in case from the file. The spellings already stored,
    // A and File1, stay, and so does the order of the values.
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, u"a", {{u"FILE1", u"new"}}));
    EXPECT_EQ(ReadHive(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"File1\"=\"new\"\n\"File2\"=\"two\"\n");
}

TEST_F(HiveWriteTest, SetKeepsWhatAnotherInstanceWroteMeanwhile) {
    // This instance read the list at start; another one then added its own key and values.
    WriteHive(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
        "\"File1\"=\"\\\\a.zip\"\n");
    // This snapshot is older than the next WriteHive. The save must start from the file on disk,
    // or the other program's key would vanish.
    const auto atStart = Key::Open(Hive::CurrentUser, kRecent);
    ASSERT_TRUE(atStart);
    WriteHive(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
        "\"File1\"=\"\\\\a.zip\"\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"Count\"=dword:00000007\n\"Blob\"=hex:01,02\n");

    // File2 joins the end of its own section, not the end of the file, and the dword and hex
    // values of the other key come through unchanged.
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}}));
    EXPECT_EQ(ReadHive(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
              "\"File1\"=\"\\\\a.zip\"\n\"File2\"=\"\\\\b.zip\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\Other]\n\"Count\"=dword:00000007\n"
              "\"Blob\"=hex:01,02\n");
}

TEST_F(HiveWriteTest, AWriteReplacesTheFileInsteadOfRewritingIt) {
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    const std::string before = ReadHive();
    // A reader that opened the old file keeps reading the old file, whole.
    std::ifstream reader(HivePath(), std::ios::binary);
    // The open reader keeps the old inode in use, so its number cannot be given to the new file
    // and the comparison below is reliable.
    const ino_t oldInode = Inode(HivePath());

    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\b.zip"}}));
    EXPECT_NE(Inode(HivePath()), oldInode);
    // Read only after the second save: a file rewritten in place could show the new text or a
    // mixture here.
    const std::string seen{std::istreambuf_iterator<char>(reader),
                           std::istreambuf_iterator<char>()};
    EXPECT_EQ(seen, before);
    EXPECT_EQ(ReadString(Hive::CurrentUser, kRecent, u"File1"), u"\\b.zip");
}

TEST_F(HiveWriteTest, ConcurrentWritersLoseNothing) {
    // Two processes add values to keys of their own, each write a full read-change-replace;
    // without the lock one would replace the file with a copy that misses the other's values.
    constexpr int kWrites = 40;
    std::vector<pid_t> children;
    for (const std::u16string key : {u"Software\\One", u"Software\\Two"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit code alone, since a failed expectation in it would
        // not reach the parent. It leaves by _exit so that it neither continues the fork loop nor
        // runs the fixture's destructors.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kWrites; ++i) {
                const std::string name = "V" + std::to_string(i);
                // The call stands before "&& ok" so that it still runs after an earlier failure,
                // while one failure keeps ok false to the end.
                ok = SetStringValues(Hive::CurrentUser, key,
                                     {{std::u16string(name.begin(), name.end()), u"x"}}) &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Both children must have ended before the values are read, or a missing one might merely not
    // be written yet.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WEXITSTATUS has a meaning only for a normal exit, so WIFEXITED is tested first; a child
        // killed by a signal fails too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const std::u16string_view key : {u"Software\\One", u"Software\\Two"}) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string name = "V" + std::to_string(i);
            EXPECT_EQ(ReadString(Hive::CurrentUser, key, std::u16string(name.begin(), name.end())),
                      u"x")
                << name;
        }
    }
}

TEST_F(HiveWriteTest, SetRefusesWhatAHiveCannotHold) {
    WriteHive("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"S\"=\"x\"\n");
    const std::string before = ReadHive();
    // A line break would split the value's line in this line-based format.
    EXPECT_FALSE(SetStringValues(Hive::CurrentUser, u"A", {{u"line\nbreak", u"v"}}));
    EXPECT_FALSE(SetStringValues(Hive::CurrentUser, u"A\\\\B", {{u"S", u"v"}}));
    // An empty path component is refused, not dropped: if "A\" were taken as "A", S would change
    // from "x" to "v" and the final comparison would fail.
    EXPECT_FALSE(SetStringValues(Hive::CurrentUser, u"A\\", {{u"S", u"v"}}));
    EXPECT_FALSE(SetStringValues(Hive::CurrentUser, u"A\nB", {{u"S", u"v"}}));
    EXPECT_EQ(ReadHive(), before);
}

TEST_F(HiveWriteTest, AFileThatCannotBeReadIsNotOverwritten) {
    // A folder where the hive should be cannot be read as text; writing must not remove it.
    std::filesystem::create_directory(HivePath());
    // The file makes the folder non-empty and shows by its content that the folder is still the
    // same one.
    test_support::WriteBytes(HivePath() / "keep", "data");
    EXPECT_FALSE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    EXPECT_EQ(test_support::ReadBytes(HivePath() / "keep"), "data");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
}

TEST_F(HiveWriteTest, TemporaryFilesOfKilledSavesAreRemovedAtTheNextSave) {
    // Leftovers go by name, whatever they hold: this one is cut off in the middle of a key and the
    // next is empty.
    test_support::WriteBytes(HivePath("HKCU.reg.tmp-a1b2c3"), "REGEDIT4\n[HKEY_CURRENT_USER\\half");
    test_support::WriteBytes(HivePath("HKCU.reg.tmp-XyZ789"), "");
    // A save of HKCU clears only its own hive's leftovers; this one belongs to HKLM and may be in
    // use by a save of that hive.
    test_support::WriteBytes(HivePath("HKLM.reg.tmp-q1w2e3"), "the other hive's");
    test_support::WriteBytes(HivePath("notes.tmp-a1b2c3"), "not a hive's");
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"HKCU.reg", "HKCU.reg.lock",
                                                    "HKLM.reg.tmp-q1w2e3", "notes.tmp-a1b2c3"}));
}

TEST_F(HiveWriteTest, DeleteRemovesOnlyTheNamedValues) {
    WriteHive(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"File1\"=\"1\"\n\"File2\"=\"2\"\n"
        "\"File3\"=\"3\"\n\n[HKEY_CURRENT_USER\\B]\n\"File1\"=\"b\"\n");
    // Names match in any case, and the absent File9 does not make the call fail. File1 under B
    // stays because only key A is named.
    ASSERT_TRUE(DeleteValues(Hive::CurrentUser, u"A", {u"file1", u"FILE3", u"File9"}));
    EXPECT_EQ(ReadHive(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"File2\"=\"2\"\n\n"
              "[HKEY_CURRENT_USER\\B]\n\"File1\"=\"b\"\n");
}

TEST_F(HiveWriteTest, DeletingWhatIsNotThereSucceedsWithoutWriting) {
    // No hive file exists yet. Deleting from it counts as done and must not create one.
    EXPECT_TRUE(DeleteValues(Hive::CurrentUser, u"A", {u"File1"}));
    EXPECT_FALSE(std::filesystem::exists(HivePath()));

    WriteHive("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"File1\"=\"1\"\n");
    const ino_t inode = Inode(HivePath());
    EXPECT_TRUE(DeleteValues(Hive::CurrentUser, u"A", {u"File2"}));
    // A missing key is treated like a missing value: success, with the file untouched.
    EXPECT_TRUE(DeleteValues(Hive::CurrentUser, u"Missing", {u"File1"}));
    EXPECT_EQ(Inode(HivePath()), inode);
}

TEST_F(HiveWriteTest, SettingWhatIsThereAlreadySucceedsWithoutWriting) {
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    const std::string before = ReadHive();
    const ino_t inode = Inode(HivePath());
    // The name differs from the stored one only in case and the data is equal, so nothing is
    // written and the spelling File1 stays.
    EXPECT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"file1", u"\\a.zip"}}));
    EXPECT_EQ(Inode(HivePath()), inode);
    EXPECT_EQ(ReadHive(), before);

    // The same values in a file that this program would write otherwise are written out.
    WriteHive(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
        "\"File1\"=\"\\\\a.zip\"\n\n\n");
    // The seeded text ends in two extra line breaks. Equal values alone are therefore not enough
    // to skip a write; the text must also be what a save would produce.
    const ino_t rewritten = Inode(HivePath());
    EXPECT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    EXPECT_NE(Inode(HivePath()), rewritten);
    EXPECT_EQ(ReadHive(), before);
}

TEST_F(HiveWriteTest, WritesKeepTheFileModeAndCreateMissingFolders) {
    // Without the variable set by the fixture, the hive's place comes from XDG_CONFIG_HOME.
    // Neither "config" nor the folder below it exists yet, so the save has to make both.
    m_env.Set("DUNMERE_REGISTRY_DIR", std::nullopt);
    m_env.Set("XDG_CONFIG_HOME", (m_dir / "config").string());
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    const auto path = m_dir / "config" / "dunmere-unzip" / "HKCU.reg";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Turns mode 0600 into 0640. The next save brings in a new file, so the added bit survives
    // only if the save carries the old mode over.
    std::filesystem::permissions(path, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File2", u"\\b.zip"}}));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace registry_test
