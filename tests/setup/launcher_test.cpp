#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/setup/program_run.h"
#include "tests/support/recording_script.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace setup_test {
namespace {

using test_support::ExpectedRecord;
using test_support::RecordingScript;

constexpr const char* kMessageLine = "CESetup: Can not find Microsoft ActiveSync!\n";
constexpr const char* kMachineKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
constexpr const char* kKeyNotFound = "RegOpenKeyExA returned 2 (ERROR_FILE_NOT_FOUND)";
constexpr const char* kKeySection =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
    "CEAPPMGR.EXE]\n";

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
        ++count;
    }
    return count;
}

std::string HexList(const std::string& bytes) {
    std::string list;
    for (const char c : bytes) {
        static constexpr char kDigits[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(c);
        if (!list.empty()) {
            list += ',';
        }
        list += kDigits[b >> 4];
        list += kDigits[b & 0xF];
    }
    return list;
}

// The escaped form of a path as a quoted .reg string.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// One launcher run: a registry folder, a folder holding the application manager stand-in, and
// another folder as the launcher's working directory.
class LauncherTest : public testing::Test {
  protected:
    LauncherTest() : m_script(m_tools.Path(), "appmgr") {
        std::filesystem::create_directory(m_registry / "reg");
        std::filesystem::create_directory(m_registry / "work");
        // Whatever the umask: a registry folder its group may write is not trusted.
        std::filesystem::permissions(m_registry / "reg", std::filesystem::perms(0755));
    }

    ~LauncherTest() override {
        // Whatever a test did, no stand-in is left waiting.
        m_script.Release();
    }

    void WriteMachineHive(const std::string& text) const {
        std::ofstream(m_registry / "reg" / "HKLM.reg") << text;
        std::filesystem::permissions(MachineHivePath(), std::filesystem::perms(0644));
    }

    // The hive with the application manager's default value in `valueData` form.
    void WriteAppPath(const std::string& valueData) const {
        WriteMachineHive(std::string("REGEDIT4\n\n") + kKeySection + "@=" + valueData + "\n");
    }

    std::filesystem::path WorkDirectory() const { return m_registry / "work"; }
    std::filesystem::path MachineHivePath() const { return m_registry / "reg" / "HKLM.reg"; }

    ProgramRun RunLauncher(std::map<std::string, std::optional<std::string>> environment = {}) {
        environment.emplace("DUNMERE_REGISTRY_DIR", (m_registry / "reg").string());
        // No desktop session: the message goes to standard error only.
        environment.emplace("DISPLAY", std::nullopt);
        // No trace line unless a test asks for one.
        environment.emplace("DUNMERE_TRACE", std::nullopt);
        environment.emplace("WAYLAND_DISPLAY", std::nullopt);
        return RunProgram({CESETUP_PATH, {}, WorkDirectory(), environment}, m_registry.Path());
    }

    test_support::TempDir m_registry;
    test_support::TempDir m_tools;
    RecordingScript m_script;
};

TEST_F(LauncherTest, StartsTheAppManagerOnTheDescriptionInItsOwnDirectory) {
    WriteAppPath(Quoted(m_script.Path().string()));
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");

    // The stand-in is still waiting for its release, so the launcher did not wait for it.
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(), ExpectedRecord({".\\unzip.ini"}, WorkDirectory()));
}

// The message cases: exactly one message, exit code 0, nothing started.
struct MessageRow {
    const char* name;
    std::string hive;   // "" for no hive file at all
    const char* cause;  // what the trace line says after the key
};

using test_support::PrintTo;

class LauncherMessageTest : public LauncherTest, public testing::WithParamInterface<MessageRow> {};

TEST_P(LauncherMessageTest, ShowsTheMessageOnceAndEnds) {
    if (!GetParam().hive.empty()) {
        WriteMachineHive(GetParam().hive);
    }
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Occurrences(run.standardError, kMessageLine), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
}

// Under DUNMERE_TRACE=1 the one message has one line right before it with the hive, the key and
// the registry call's result; without it there is no such line.
TEST_P(LauncherMessageTest, TracesTheRegistryCauseBesideTheMessage) {
    if (!GetParam().hive.empty()) {
        WriteMachineHive(GetParam().hive);
    }
    const ProgramRun plain = RunLauncher();
    if (!GetParam().hive.empty()) {
        WriteMachineHive(GetParam().hive);  // a damaged hive was kept aside by the first run
    }
    const ProgramRun traced = RunLauncher({{"DUNMERE_TRACE", "1"}});
    const std::string line =
        "cesetup: Find the application manager: " + MachineHivePath().string() + ": " +
        kMachineKey + ": " + GetParam().cause + "\n";
    EXPECT_EQ(Occurrences(traced.standardError, line + kMessageLine), 1u) << traced.standardError;
    EXPECT_EQ(Occurrences(traced.standardError, "cesetup: "), 1u) << traced.standardError;
    EXPECT_EQ(Occurrences(plain.standardError, "cesetup: "), 0u) << plain.standardError;
    EXPECT_EQ(Occurrences(plain.standardError, kMessageLine), 1u) << plain.standardError;
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(traced.standardOutput, "");
}

INSTANTIATE_TEST_SUITE_P(
    Registry, LauncherMessageTest,
    testing::Values(
        MessageRow{"NoHiveFile", "", kKeyNotFound},
        MessageRow{"KeyMissing",
                   "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows]\n@=\"x\"\n",
                   kKeyNotFound},
        MessageRow{"OnlyANamedValue",
                   std::string("REGEDIT4\n\n") + kKeySection + "\"Path\"=\"/usr/bin\"\n",
                   "RegQueryValueExA of the default value returned 2 (ERROR_FILE_NOT_FOUND)"},
        MessageRow{"DamagedHive", std::string("REGEDIT4\n\n") + kKeySection + "@=\"/usr/bi",
                   kKeyNotFound}),
    test_support::RowName());

// A machine hive that someone else may have written names no application manager: the launcher
// says it finds none and starts nothing, whatever the hive names.
struct UntrustedRow {
    const char* name;
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& hive)>
        change;
    const char* refusal;
    bool needsRoot = false;
};

class LauncherUntrustedHiveTest : public LauncherTest,
                                  public testing::WithParamInterface<UntrustedRow> {};

TEST_P(LauncherUntrustedHiveTest, FindsNoApplicationManagerAndStartsNothing) {
    if (GetParam().needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    WriteAppPath(Quoted(m_script.Path().string()));
    GetParam().change(m_registry / "reg", MachineHivePath());
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Occurrences(run.standardError, kMessageLine), 1u) << run.standardError;
    EXPECT_EQ(Occurrences(run.standardError,
                          MachineHivePath().string() + ": " + GetParam().refusal + "; not trusted"),
              1u)
        << run.standardError;
    EXPECT_EQ(m_script.Record(), "");
}

void ChangeMode(const std::filesystem::path& path, int mode) {
    std::filesystem::permissions(path, std::filesystem::perms(mode));
}

INSTANTIATE_TEST_SUITE_P(
    Trust, LauncherUntrustedHiveTest,
    testing::Values(UntrustedRow{"HiveOthersMayWrite",
                                 [](const auto&, const auto& hive) { ChangeMode(hive, 0666); },
                                 "the file may be written by others"},
                    UntrustedRow{"HiveItsGroupMayWrite",
                                 [](const auto&, const auto& hive) { ChangeMode(hive, 0664); },
                                 "the file may be written by its group"},
                    UntrustedRow{"SharedRegistryFolder",
                                 [](const auto& folder, const auto&) { ChangeMode(folder, 01777); },
                                 "its folder may be written by others"},
                    UntrustedRow{"AnotherUsersHive",
                                 [](const auto&, const auto& hive) {
                                     ASSERT_EQ(::chown(hive.c_str(), 65534, 65534), 0);
                                 },
                                 "the file belongs to user 65534, not to user 0", true},
                    UntrustedRow{"AnotherUsersFolder",
                                 [](const auto& folder, const auto&) {
                                     ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
                                 },
                                 "its folder belongs to user 65534, not to user 0", true}),
    test_support::RowName());

TEST_F(LauncherTest, KeyMissingWithoutAnyHiveFolder) {
    std::filesystem::remove_all(m_registry / "reg");
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, kMessageLine);
}

// A path of exactly `length` bytes to a copy of the stand-in, made with a padding folder.
std::filesystem::path ScriptPathOfLength(const std::filesystem::path& base, std::size_t length,
                                         const RecordingScript& script) {
    const std::string name = "/appmgr";
    const std::size_t padding = length - base.string().size() - 1 - name.size();
    const std::filesystem::path folder = base / std::string(padding, 'p');
    std::filesystem::create_directory(folder);
    const std::filesystem::path path = folder.string() + name;
    std::filesystem::copy_file(script.Path(), path);
    EXPECT_EQ(path.string().size(), length);
    return path;
}

TEST_F(LauncherTest, APathOf259BytesFitsTheBufferWithItsTerminator) {
    WriteAppPath(Quoted(ScriptPathOfLength(m_tools.Path(), 259, m_script).string()));
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(), ExpectedRecord({".\\unzip.ini"}, WorkDirectory()));
}

TEST_F(LauncherTest, APathOf260BytesDoesNotFitAndStartsNothing) {
    WriteAppPath(Quoted(ScriptPathOfLength(m_tools.Path(), 260, m_script).string()));
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, kMessageLine);
    m_script.Release();
    EXPECT_EQ(m_script.Record(), "");
}

TEST_F(LauncherTest, BinaryFillingAllTheBufferWithoutTerminatorDoesNotFit) {
    // 260 bytes with no NUL would leave the path unterminated.
    WriteAppPath("hex:" + HexList(ScriptPathOfLength(m_tools.Path(), 260, m_script).string()));
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, kMessageLine);
}

// Values of other types than a string, taken unchanged as the path.
struct TypeRow {
    const char* name;
    std::string prefix;   // "hex:" or "hex(N):"
    bool withTerminator;  // a NUL byte after the path's bytes
};

class LauncherValueTypeTest : public LauncherTest, public testing::WithParamInterface<TypeRow> {};

TEST_P(LauncherValueTypeTest, TakesTheBytesAsThePath) {
    std::string bytes = m_script.Path().string();
    if (GetParam().withTerminator) {
        bytes.push_back('\0');
    }
    WriteAppPath(GetParam().prefix + HexList(bytes));
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    m_script.Release();
    EXPECT_EQ(m_script.WaitForRecord(), ExpectedRecord({".\\unzip.ini"}, WorkDirectory()));
}

INSTANTIATE_TEST_SUITE_P(Types, LauncherValueTypeTest,
                         testing::Values(TypeRow{"BinaryWithoutTerminator", "hex:", false},
                                         TypeRow{"BinaryWithTerminator", "hex:", true},
                                         TypeRow{"ExpandString", "hex(2):", true},
                                         TypeRow{"MultiString", "hex(7):", true}),
                         test_support::RowName());

// Values that start nothing: no message, exit code 0. "@TOOLS@" is the folder holding a plain
// document "readme.txt" and an empty "folder".
struct NothingRow {
    const char* name;
    std::string valueData;
};

class LauncherStartsNothingTest : public LauncherTest,
                                  public testing::WithParamInterface<NothingRow> {};

TEST_P(LauncherStartsNothingTest, ReportsNothing) {
    std::ofstream(m_tools / "readme.txt") << "not a program\n";
    std::filesystem::create_directory(m_tools / "folder");
    std::string data = GetParam().valueData;
    if (const auto at = data.find("@TOOLS@"); at != std::string::npos) {
        data.replace(at, 7, m_tools.Path().string());
    }
    WriteAppPath(data);
    const ProgramRun run = RunLauncher();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput, "");
}

INSTANTIATE_TEST_SUITE_P(Paths, LauncherStartsNothingTest,
                         testing::Values(NothingRow{"NoSuchFile", "\"/nonexistent/CEAPPMGR.EXE\""},
                                         NothingRow{"EmptyString", "\"\""},
                                         NothingRow{"DwordIsNoPath", "dword:00000001"},
                                         NothingRow{"PlainDocument", "\"@TOOLS@/readme.txt\""},
                                         NothingRow{"Folder", "\"@TOOLS@/folder\""}),
                         test_support::RowName());

TEST_F(LauncherTest, ShowsTheMessageAsADialogAndWaitsForIt) {
    // A stand-in for the session's dialog tool that takes a moment before it records, so a
    // launcher that did not wait for it would end before the record exists.
    test_support::TempDir bin;
    const auto record = bin / "zenity.record";
    {
        std::ofstream tool(bin / "zenity");
        tool << "#!/bin/sh\n/bin/sleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
             << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);

    const ProgramRun run = RunLauncher({{"PATH", bin.Path().string()}, {"DISPLAY", ":7"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, kMessageLine);
    std::ifstream in(record);
    const std::string args{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(args,
              "--error\n--no-markup\n--title\nCESetup\n--text\n"
              "Can not find Microsoft ActiveSync!\n");
}

}  // namespace
}  // namespace setup_test
