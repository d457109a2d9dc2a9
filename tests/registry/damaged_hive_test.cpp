/*
 * Checks what happens when a registry hive file cannot be parsed. The first access, whether it
 * reads or writes, moves the file aside under a name with a time stamp, reports this on stderr and
 * goes on as if the hive were empty. The tests plant damaged text in the registry folder, go
 * through the public registry calls and then compare the files left there. stderr is captured
 * around the accesses, which also keeps the expected message out of the test output.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/registry_folder.h"

namespace registry_test {
namespace {

using namespace platform::registry;

constexpr std::u16string_view kRecent = u"Software\\Dunmere\\Unzip\\Recent File List";
// A hive cut short in the middle of a write by some other program.
constexpr std::string_view kDamaged =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
    "\"File1\"=\"\\\\My Docu";

class DamagedHiveTest : public RegistryFolderTest {
  protected:
    // The files the damaged hive was moved to, with their contents.
    std::vector<std::pair<std::string, std::string>> SetAside() const {
        // The name holds a UTC stamp, and a number follows when a plain stamp is not enough to
        // make it unique. Matching the full pattern leaves out the live hive and any other file in
        // the folder.
        static const std::regex kName(R"(HKCU\.reg\.damaged-\d{8}T\d{6}Z(-\d+)?)");
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& name : FolderNames()) {
            if (std::regex_match(name, kName)) {
                found.emplace_back(name, ReadWholeFile(m_dir / name));
            }
        }
        return found;
    }
};

TEST_F(DamagedHiveTest, OpeningSetsTheFileAsideAndFindsNoKey) {
    WriteHive(kDamaged);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].second, kDamaged);
    // The file is moved, not copied, and a failed read puts no new hive in its place.
    EXPECT_FALSE(std::filesystem::exists(HivePath()));
    // The one line names the file, the fault's line and where the contents went.
    EXPECT_NE(diagnostics.find(HivePath().string() + " line 4"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find(aside[0].first), std::string::npos) << diagnostics;
}

TEST_F(DamagedHiveTest, AWriteStartsAFreshHiveAndKeepsTheDamagedOne) {
    WriteHive(kDamaged);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    testing::internal::GetCapturedStderr();

    // The new hive holds only the value just written; nothing is recovered from the damaged text.
    // Backslashes are doubled in the file, so \a.zip is stored as \\a.zip.
    EXPECT_EQ(ReadHive(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
              "\"File1\"=\"\\\\a.zip\"\n");
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].second, kDamaged);
}

TEST_F(DamagedHiveTest, NoFileSetAsideIsEverOverwritten) {
    // Earlier damaged files under every name the next ones could take in the coming seconds,
    // and two new damaged hives in a row.
    std::vector<std::string> decoys;
    // The stamps count whole seconds, so names for this second and the next two are taken in
    // advance. A hive set aside in that time must find another name.
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 3; ++second) {
        const std::time_t at = now + second;
        std::tm fields{};
        gmtime_r(&at, &fields);
        char stamp[32] = {};
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &fields);
        decoys.push_back(std::string("HKCU.reg.damaged-") + stamp);
        WriteWholeFile(m_dir / decoys.back(), "earlier " + decoys.back());
    }
    testing::internal::CaptureStderr();
    // The added words tell the two hives apart afterwards and leave the open string unclosed, so
    // both are still damaged.
    WriteHive(std::string(kDamaged) + "first");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    WriteHive(std::string(kDamaged) + "second");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    testing::internal::GetCapturedStderr();

    for (const std::string& decoy : decoys) {
        EXPECT_EQ(ReadWholeFile(m_dir / decoy), "earlier " + decoy);
    }
    std::vector<std::string> contents;
    for (const auto& [name, text] : SetAside()) {
        contents.push_back(text);
    }
    // Three decoys and two hives make five files. A lower count would mean that one had replaced
    // another.
    EXPECT_EQ(contents.size(), decoys.size() + 2);
    EXPECT_NE(std::find(contents.begin(), contents.end(), std::string(kDamaged) + "first"),
              contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), std::string(kDamaged) + "second"),
              contents.end());
}

TEST_F(DamagedHiveTest, TheOtherHiveIsNotTouched) {
    WriteHive(kDamaged);
    // This text has no blank line after the header, unlike the files the registry writes, so a
    // needless rewrite would show in the comparison at the end.
    WriteHive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n@=\"p\"\n", "HKLM.reg");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Key::Open(Hive::LocalMachine, u"SOFTWARE\\A"));
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadHive("HKLM.reg"), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n@=\"p\"\n");
}

}  // namespace
}  // namespace registry_test
