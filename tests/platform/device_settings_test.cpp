// Where the overlays come from: the documents folder and the storage cards as the settings,
// the XDG files and the mount table give them.

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/device_path.h"
#include "platform/program_path.h"
#include "platform/workspace_folder.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::StorageCard;
using test_support::ScopedEnv;
using test_support::TempDir;

// Each row sets up a home folder; "~" in the texts stands for it.
struct DocumentsCase {
    const char* name;
    std::optional<std::string> setting;      // DUNMERE_MY_DOCUMENTS
    std::optional<std::string> xdgVariable;  // XDG_DOCUMENTS_DIR
    std::optional<std::string> userDirs;     // content of user-dirs.dirs
    std::string expected;
};

using test_support::PrintTo;

// The search resumes behind the inserted text, so a ~ within home itself is not expanded again,
// which could otherwise loop forever. With home /t/h, "~/a" becomes "/t/h/a" and the next search
// starts at index 4.
std::string Expand(std::string text, const std::string& home) {
    for (auto at = text.find('~'); at != std::string::npos; at = text.find('~', at + home.size())) {
        text.replace(at, 1, home);
    }
    return text;
}

// Keeps "not set" apart from "set to an empty string", as the rows test both. The inner call
// receives a plain string and so picks the overload above rather than calling itself.
std::optional<std::string> Expand(const std::optional<std::string>& text, const std::string& home) {
    return text ? std::optional<std::string>(Expand(*text, home)) : std::nullopt;
}

class MyDocumentsTest : public testing::TestWithParam<DocumentsCase> {};

TEST_P(MyDocumentsTest, FindsTheFolder) {
    TempDir home;
    const auto& row = GetParam();
    // Made for every row, so XDG_CONFIG_HOME names a real folder even when it holds no
    // user-dirs.dirs.
    home.MakeDir("config");
    if (row.userDirs) {
        home.WriteFile("config/user-dirs.dirs", Expand(*row.userDirs, home.Path()));
    }
    // HOME and XDG_CONFIG_HOME are both redirected so that the settings of the account running the
    // test cannot leak in. The two variables under test are also set for every row, with
    // std::nullopt for those meant to be absent.
    ScopedEnv homeEnv("HOME", home.Path());
    ScopedEnv configEnv("XDG_CONFIG_HOME", home / "config");
    ScopedEnv settingEnv("DUNMERE_MY_DOCUMENTS", Expand(row.setting, home.Path()));
    ScopedEnv xdgEnv("XDG_DOCUMENTS_DIR", Expand(row.xdgVariable, home.Path()));
    EXPECT_EQ(platform::MyDocumentsHostPath(), Expand(row.expected, home.Path()));
}

// The order of preference is the setting, the XDG variable, user-dirs.dirs, then Documents in the
// home folder. An empty setting or a relative path falls through to the next source. The test
// replaces ~ itself but leaves $HOME in the file's text for the tested code to expand. A value
// without its closing quote is ignored as a whole, not read up to the line's end.
INSTANTIATE_TEST_SUITE_P(
    Table, MyDocumentsTest,
    testing::Values(
        DocumentsCase{"SettingWins", "~/chosen/", "~/xdg", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
                      "~/chosen"},
        DocumentsCase{"EmptySettingIsIgnored", "", "~/xdg", std::nullopt, "~/xdg"},
        DocumentsCase{"XdgVariable", std::nullopt, "~/xdg", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
                      "~/xdg"},
        DocumentsCase{"RelativeXdgVariableIsIgnored", std::nullopt, "xdg", std::nullopt,
                      "~/Documents"},
        DocumentsCase{"UserDirsWithHome", std::nullopt, std::nullopt,
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                      "~/Dokumente"},
        DocumentsCase{"UserDirsAbsolute", std::nullopt, std::nullopt,
                      "XDG_DOCUMENTS_DIR=\"~/elsewhere/papers\"\n", "~/elsewhere/papers"},
        DocumentsCase{"UserDirsEscapedQuote", std::nullopt, std::nullopt,
                      "XDG_DOCUMENTS_DIR=\"$HOME/my \\\"docs\\\"\"\n", "~/my \"docs\""},
        DocumentsCase{"UserDirsRelativeIsIgnored", std::nullopt, std::nullopt,
                      "XDG_DOCUMENTS_DIR=\"Docs\"\n", "~/Documents"},
        DocumentsCase{"UserDirsUnterminatedIsIgnored", std::nullopt, std::nullopt,
                      "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "~/Documents"},
        DocumentsCase{"NothingConfigured", std::nullopt, std::nullopt, std::nullopt,
                      "~/Documents"}),
    test_support::RowName());

struct CardsCase {
    const char* name;
    std::string setting;
    std::vector<StorageCard> expected;
};

class StorageCardsSettingTest : public testing::TestWithParam<CardsCase> {};

// Compares whole lists, so the order of the cards matters as well as their content.
TEST_P(StorageCardsSettingTest, Parses) {
    EXPECT_EQ(platform::StorageCardsFromSetting(GetParam().setting), GetParam().expected);
}

// Cards keep the order of the setting and are not sorted. In the malformed row the pieces fail in
// turn for want of an equals sign, a name or a path, for a separator in the name, and for the name
// "..", leaving D=/z. Names are compared without regard to case and the first one wins, so sd=/b
// is dropped after SD=/a. "my documents" is refused because the documents folder already has that
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, StorageCardsSettingTest,
    testing::Values(CardsCase{"One", "Storage Card=/media/sd", {{u"Storage Card", "/media/sd"}}},
                    CardsCase{"TwoInOrder", "SD=/b;CF=/a", {{u"SD", "/b"}, {u"CF", "/a"}}},
                    CardsCase{"Empty", "", {}},
                    CardsCase{"MalformedPairsSkipped",
                              "noequals;=/x;A=;B\\C=/y;E/F=/w;..=/v;D=/z;;",
                              {{u"D", "/z"}}},
                    CardsCase{"DuplicateIgnoringCase", "SD=/a;sd=/b", {{u"SD", "/a"}}},
                    CardsCase{"MyDocumentsIsTaken", "my documents=/x;SD=/y", {{u"SD", "/y"}}},
                    CardsCase{"PathNormalised", "SD=/a/./b/", {{u"SD", "/a/b"}}},
                    CardsCase{"ChineseName", "\xE5\x8D\xA1=/c", {{u"\u5361", "/c"}}}),
    test_support::RowName());

TEST(StorageCardsMountInfoTest, TakesTheUsersRemovableMounts) {
    // The fifth field is the mount point, with special characters in octal: \040 is a space and
    // \134 a backslash. Passed over are the root, another user's mount, a mount nested inside a
    // card, /media/alice itself, and the unreadable last line. The mount called usb is dropped
    // too, since USB came earlier and differs only in case.
    const std::string mountInfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/alice/SD\\040CARD rw,nosuid shared:20 - vfat /dev/sdb1 rw\n"
        "41 22 8:33 / /run/media/alice/USB rw - vfat /dev/sdc1 rw\n"
        "42 22 8:49 / /media/bob/OTHER rw - vfat /dev/sdd1 rw\n"
        "43 40 8:50 / /media/alice/SD\\040CARD/nested rw - vfat /dev/sdd2 rw\n"
        "44 22 0:50 / /media/alice rw - tmpfs tmpfs rw\n"
        "45 22 8:52 / /media/alice/a\\134b rw - vfat /dev/sde1 rw\n"
        "46 22 8:53 / /media/alice/usb rw - vfat /dev/sdf1 rw\n"
        "garbage\n";
    // The backslash in the third name appears as 0xDC5C on the device side, because a plain one
    // would separate two components. The host path keeps the real character.
    const std::vector<StorageCard> expected = {
        {u"SD CARD", "/media/alice/SD CARD"},
        {u"USB", "/run/media/alice/USB"},
        {std::u16string(u"a\xDC5C"
                        u"b"),
         "/media/alice/a\\b"},
    };
    EXPECT_EQ(platform::StorageCardsFromMountInfo(mountInfo, "alice"), expected);
    // With no user name there is no folder to look under, so the same table yields no cards.
    EXPECT_TRUE(platform::StorageCardsFromMountInfo(mountInfo, "").empty());
}

TEST(StorageCardsTest, SettingReplacesTheMounts) {
    {
        ScopedEnv cards("DUNMERE_STORAGE_CARDS", "SD=/mnt/sd");
        EXPECT_EQ(platform::StorageCards(), (std::vector<StorageCard>{{u"SD", "/mnt/sd"}}));
    }
    // An empty value still counts as a setting here and means no cards, whatever is mounted. This
    // differs from DUNMERE_MY_DOCUMENTS, where an empty value is ignored.
    ScopedEnv none("DUNMERE_STORAGE_CARDS", "");
    EXPECT_TRUE(platform::StorageCards().empty());
}

TEST(DeviceSettingsTest, FreeFunctionsFollowTheSettingsOfTheMoment) {
    ScopedEnv cards("DUNMERE_STORAGE_CARDS", "CF=/mnt/cf");
    {
        // The inner scope ends this setting before the second one is made, so the two do not
        // overlap.
        ScopedEnv docs("DUNMERE_MY_DOCUMENTS", "/srv/first");
        EXPECT_EQ(platform::HostPathFromDevice(u"\\My Documents\\a"), "/srv/first/a");
        EXPECT_EQ(platform::DevicePathFromHost("/mnt/cf/b"), u"\\CF\\b");
    }
    // The same device path now has to lead to /srv/second/a. A namespace remembered from the
    // earlier calls would still answer /srv/first/a, so the free functions must take the variables
    // into account anew. The last check does the same for the opposite direction.
    ScopedEnv docs("DUNMERE_MY_DOCUMENTS", "/srv/second");
    EXPECT_EQ(platform::HostPathFromDevice(u"\\My Documents\\a"), "/srv/second/a");
    EXPECT_EQ(platform::DevicePathFromHost("/srv/second/c"), u"\\My Documents\\c");
}

}  // namespace

// The overlays are computed once and kept while what they follow from holds: each row changes
// one of those sources between two mappings of the same paths, and the second mapping follows.
struct OverlaySourceRow {
    const char* name;
    // Sets the source to its first value (second = false) or its second (true); returns the
    // host path whose device path changes with it, and what that device path is each time.
    std::function<void(const TempDir& dir, ScopedEnv& env, bool second)> set;
    std::string host;  // below the folder of the test; "~" stands for it
    // The device path each time, "~" standing for the test folder's device path; an empty one
    // is the host path's own, outside every overlay.
    std::u16string first;
    std::u16string second;
};

// The host path as a device path outside every overlay; the test folder's path is ASCII.
std::u16string PlainDevicePath(const std::string& host) {
    std::u16string device;
    for (const char c : host) {
        device.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
    }
    return device;
}

class OverlaySourceTest : public testing::TestWithParam<OverlaySourceRow> {
  protected:
    ~OverlaySourceTest() override { platform::SetProgramPath(u""); }
};

TEST_P(OverlaySourceTest, MappingFollowsAChangedSource) {
    TempDir dir;
    dir.MakeDir("a");
    dir.MakeDir("b");
    ScopedEnv env("DUNMERE_STORAGE_CARDS", "");
    env.Set("DUNMERE_MY_DOCUMENTS", (dir / "docs").string());
    env.Set("XDG_CACHE_HOME", (dir / "cache").string());
    const std::string host = Expand(GetParam().host, dir.Path());
    const auto expected = [&](const std::u16string& device) {
        return device.empty() ? PlainDevicePath(host) : device;
    };
    GetParam().set(dir, env, false);
    EXPECT_EQ(platform::DevicePathFromHost(host), expected(GetParam().first));
    // Asked again with nothing changed, the kept overlays answer the same.
    EXPECT_EQ(platform::DevicePathFromHost(host), expected(GetParam().first));
    GetParam().set(dir, env, true);
    EXPECT_EQ(platform::DevicePathFromHost(host), expected(GetParam().second));
}

const OverlaySourceRow kOverlaySourceRows[] = {
    {"DocumentsSetting",
     [](const TempDir& dir, ScopedEnv& env, bool second) {
         env.Set("DUNMERE_MY_DOCUMENTS", (dir / (second ? "b" : "a")).string());
     },
     "~/b/x.txt", u"", u"\\My Documents\\x.txt"},
    {"CardsSetting",
     [](const TempDir& dir, ScopedEnv& env, bool second) {
         env.Set("DUNMERE_STORAGE_CARDS", second ? "SD=" + (dir / "b").string() : "");
     },
     "~/b/x.txt", u"", u"\\SD\\x.txt"},
    // The workspace lies beside the program, wherever a driver says the program is.
    {"ProgramPath",
     [](const TempDir&, ScopedEnv&, bool second) {
         platform::SetProgramPath(second ? u"\\two\\viewer" : u"\\one\\viewer");
         ASSERT_FALSE(platform::PrepareWorkspace().has_value());
     },
     "~/cache/dunmere-unzip/Temp/f.txt", u"\\one\\Temp\\f.txt", u"\\two\\Temp\\f.txt"},
    // A workspace folder opened to others is no longer mapped, at once.
    {"WorkspaceFolderOpenedToOthers",
     [](const TempDir& dir, ScopedEnv&, bool second) {
         platform::SetProgramPath(u"\\one\\viewer");
         ASSERT_FALSE(platform::PrepareWorkspace().has_value());
         std::filesystem::permissions(dir / "cache/dunmere-unzip/Temp",
                                      std::filesystem::perms(second ? 0777 : 0700));
     },
     "~/cache/dunmere-unzip/Temp/f.txt", u"\\one\\Temp\\f.txt", u""},
};

INSTANTIATE_TEST_SUITE_P(Sources, OverlaySourceTest, testing::ValuesIn(kOverlaySourceRows),
                         test_support::RowName());
