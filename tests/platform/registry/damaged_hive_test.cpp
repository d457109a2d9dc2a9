/*
 * Puts unusable registry hives in place and checks that opening a key moves them aside under a
 * time-stamped name, reports why on standard error and then acts as if the hive were empty. Tests
 * plant a file at the hive path, call Key::Open or SetStringValues, and inspect the folder.
 * Standard error is captured around the calls that meet a bad hive, and each capture must be
 * fetched before the next one starts. The last test pins the size limit from its allowed side.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"

namespace registry_test {
namespace {

using namespace platform::registry;

// The same key that the damaged text names, so a reader that kept the part before the fault would
// find it and fail the tests.
constexpr std::u16string_view kRecent = u"Software\\Dunmere\\Unzip\\Recent File List";
// A hive cut short in the middle of a write by some other program.
constexpr std::string_view kDamaged =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
    "\"File1\"=\"\\\\My Docu";

// Adds a search for moved files to the registry folder fixture. It reads what it finds, so it
// suits only tests whose hives are regular files.
class DamagedHiveTest : public RegistryFolderTest {
  protected:
    // The files the damaged hive was moved to, with their contents.
    std::vector<std::pair<std::string, std::string>> SetAside() const {
        // The stamp is eight digits, T, six digits and Z. A number such as "-1" may follow, for a
        // name that was already taken.
        static const std::regex kName(R"(HKCU\.reg\.damaged-\d{8}T\d{6}Z(-\d+)?)");
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& name : FolderNames()) {
            // Matches the whole name, so "HKCU.reg" itself and names with anything further behind
            // the stamp are left out.
            if (std::regex_match(name, kName)) {
                found.emplace_back(name, test_support::ReadBytes(m_dir / name));
            }
        }
        return found;
    }
};

TEST_F(DamagedHiveTest, OpeningSetsTheFileAsideAndFindsNoKey) {
    WriteHive(kDamaged);
    // Started before the open, because the message is written during that call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].second, kDamaged);
    EXPECT_FALSE(std::filesystem::exists(HivePath()));
    // The one line names the file, the fault's line and where the contents went.
    EXPECT_NE(diagnostics.find(HivePath().string() + " line 4"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find(aside[0].first), std::string::npos) << diagnostics;
}

TEST_F(DamagedHiveTest, AWriteStartsAFreshHiveAndKeepsTheDamagedOne) {
    WriteHive(kDamaged);
    testing::internal::CaptureStderr();
    // No key was opened before, so the write itself has to find the damage and move the file away
    // before it saves.
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    testing::internal::GetCapturedStderr();

    // The whole file is compared: nothing of the damaged text may be carried over, and the single
    // backslash of the value is stored doubled.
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
    const std::time_t now = std::time(nullptr);
    // Covers the current second and the two after it, so the names still collide if the clock
    // moves on while the test runs.
    for (int second = 0; second < 3; ++second) {
        const std::time_t at = now + second;
        std::tm fields{};
        // Broken down as UTC, to match the Z at the end of the stamp. Local time would give names
        // that never collide.
        gmtime_r(&at, &fields);
        char stamp[32] = {};
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &fields);
        decoys.push_back(std::string("HKCU.reg.damaged-") + stamp);
        // Each decoy holds its own name, so overwriting one is noticed and so is swapping two.
        test_support::WriteBytes(m_dir / decoys.back(), "earlier " + decoys.back());
    }
    testing::internal::CaptureStderr();
    // The added word lands inside the unterminated string, so the text stays damaged while the two
    // hives can be told apart.
    WriteHive(std::string(kDamaged) + "first");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    WriteHive(std::string(kDamaged) + "second");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    testing::internal::GetCapturedStderr();

    for (const std::string& decoy : decoys) {
        EXPECT_EQ(test_support::ReadBytes(m_dir / decoy), "earlier " + decoy);
    }
    std::vector<std::string> contents;
    for (const auto& [name, text] : SetAside()) {
        contents.push_back(text);
    }
    // Three decoys and two new files make five. Fewer would mean that one file had taken the place
    // of another.
    EXPECT_EQ(contents.size(), decoys.size() + 2);
    EXPECT_NE(std::find(contents.begin(), contents.end(), std::string(kDamaged) + "first"),
              contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), std::string(kDamaged) + "second"),
              contents.end());
}

TEST_F(DamagedHiveTest, TheOtherHiveIsNotTouched) {
    WriteHive(kDamaged);
    // A sound hive beside the damaged one. It is opened first and must still hold the same bytes
    // after the other was moved.
    WriteHive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n@=\"p\"\n", "HKLM.reg");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Key::Open(Hive::LocalMachine, u"SOFTWARE\\A"));
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadHive("HKLM.reg"), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n@=\"p\"\n");
}

// What stands where the hive should be and is no hive file: set aside like a damaged hive, at
// once (a FIFO with no writer must not block the run), with the reason on standard error.
struct RefusedCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*plant)(const std::filesystem::path& hive);
    // Looked for right behind the hive's path and " is ", so it has to continue that sentence word
    // for word.
    const char* reason;
};

using test_support::PrintTo;

class RefusedHiveTest : public DamagedHiveTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedHiveTest, IsSetAsideAndTheHiveStartsEmpty) {
    GetParam().plant(HivePath());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, kRecent));
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    // symlink_status looks at the entry itself. The usual exists would follow a link and judge its
    // target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(HivePath())));
    std::size_t aside = 0;
    // Counts names without SetAside, which would read the contents: a FIFO without a writer would
    // block the test and /dev/zero never ends.
    for (const std::string& name : FolderNames()) {
        aside += name.starts_with("HKCU.reg.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(aside, 1u);
    EXPECT_NE(diagnostics.find(HivePath().string() + " is " + GetParam().reason), std::string::npos)
        << diagnostics;

    // The next save starts a fresh hive beside what was set aside.
    ASSERT_TRUE(SetStringValues(Hive::CurrentUser, kRecent, {{u"File1", u"\\a.zip"}}));
    // Again without following links, so a save written through a link left in place would not
    // pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(HivePath())));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedHiveTest,
    testing::Values(RefusedCase{"FifoWithoutWriter",
                                [](const std::filesystem::path& hive) {
                                    ASSERT_EQ(::mkfifo(hive.c_str(), 0600), 0);
                                },
                                "not a regular file"},
                    RefusedCase{"LinkToAnEndlessDevice",
                                [](const std::filesystem::path& hive) {
                                    std::filesystem::create_symlink("/dev/zero", hive);
                                },
                                "not a regular file"},
                    RefusedCase{"LargerThan16MiB",
                                [](const std::filesystem::path& hive) {
                                    test_support::WriteBytes(hive, "REGEDIT4\n");
                                    // Grows the file to 16777217 bytes, one above the limit. The
                                    // header is valid, so the size is what gets it refused.
                                    std::filesystem::resize_file(hive, 16 * 1024 * 1024 + 1);
                                },
                                "larger than 16 MiB"}),
    test_support::RowName());

// The counterpart to the LargerThan16MiB row: together they fix the limit to the byte.
TEST_F(DamagedHiveTest, AHiveOfExactly16MiBIsRead) {
    std::string text =
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
        "\"File1\"=\"\\\\a.zip\"\n";
    // One semicolon, 62 letters and a newline make 64 bytes, a comment line that adds size but no
    // content.
    const std::string comment = ";" + std::string(62, 'c') + "\n";
    while (text.size() + comment.size() <= 16 * 1024 * 1024) {
        text += comment;
    }
    // The loop leaves less than one comment line free. Starting from 87 bytes, 41 remain, and
    // blank lines fill them to exactly 16777216.
    text.append(16 * 1024 * 1024 - text.size(), '\n');
    WriteHive(text);
    EXPECT_TRUE(Key::Open(Hive::CurrentUser, kRecent));
    EXPECT_EQ(FolderNames(), std::set<std::string>{"HKCU.reg"});
}

}  // namespace
}  // namespace registry_test
