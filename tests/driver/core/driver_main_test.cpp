/*
 * Runs DriverMain inside the test process and checks its exit status and the transcript it writes.
 * RunDriver supplies the program name and registers probe commands, whose lines reveal the program
 * path and the message box handling in force while the script runs. Both settings are shared by
 * the whole process, so the tests also check that the earlier ones are back after the run. Scripts
 * come from files in a temporary folder or from a redirected std::cin.
 */
#include "driver/core/driver_main.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/core/script_arguments.h"
#include "driver/core/script_runner.h"
#include "driver/core/transcript.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace driver {
namespace {

using test_support::PrintTo;

// Lines that show what the driver set up around the script.
void RegisterProbes(CommandTable& table, Transcript& transcript) {
    // Asks for the path when the line runs, not when the command is registered, so the output
    // shows what --program-path set for the run.
    table.Add("where", [&transcript](const ScriptLine&) {
        transcript.Line({"where", TranscriptText(platform::ProgramPath())});
        return CommandResult::Ok();
    });
    // Prints nothing itself. A msgbox line in the transcript therefore shows that the driver's own
    // handler received the box.
    table.Add("box", [](const ScriptLine&) {
        platform::ShowMessageBox(u"Unzip error", u"Unzip", platform::MessageIcon::Error);
        return CommandResult::Ok();
    });
}

struct DriverRun {
    int status;
    std::string transcript;
};

// Takes the arguments by value because it puts the program name in front of them, where argv[0]
// belongs.
DriverRun RunDriver(std::vector<std::string> args) {
    args.insert(args.begin(), "dunmere-unzip-drive");
    std::vector<const char*> argv;
    // The pointers refer to the strings in args, so they are collected after the insert, which can
    // move those strings. Changing args between here and the DriverMain call would leave them
    // dangling.
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    const CommandRegistrar registrars[] = {RegisterProbes};
    std::ostringstream out;
    const int status = DriverMain(argv, registrars, out);
    return {status, out.str()};
}

constexpr const char* kUsageLine =
    "error\tusage: dunmere-unzip-drive [--program-path PATH] SCRIPT|-\n";

struct UsageRow {
    const char* name;
    std::vector<std::string> args;
};

class DriverUsageTest : public testing::TestWithParam<UsageRow> {};

// A wrong command line gives kExitFailed, not kExitParseError, which is kept for lines of the
// script that cannot be parsed.
TEST_P(DriverUsageTest, WrongCommandLineStopsWithStatus1) {
    const DriverRun run = RunDriver(GetParam().args);
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.transcript, kUsageLine);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, DriverUsageTest,
                         testing::Values(UsageRow{"NoScript", {}},
                                         UsageRow{"ProgramPathWithoutValue", {"--program-path"}},
                                         UsageRow{"ProgramPathWithoutScript",
                                                  {"--program-path", "/tmp/x"}},
                                         UsageRow{"TwoScripts", {"a.drive", "b.drive"}},
                                         UsageRow{"UnknownOption", {"--verbose", "a.drive"}}),
                         test_support::RowName());

TEST(DriverMainTest, UnreadableScriptStopsWithStatus1) {
    test_support::TempDir dir;
    const std::string missing = (dir / "missing.drive").string();
    DriverRun run = RunDriver({missing});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.transcript, "error\tcannot read the script " + missing + "\n");

    // A folder exists, unlike the missing file above, so its error line adds the reason.
    run = RunDriver({dir.Path().string()});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.transcript,
              "error\tcannot read the script " + dir.Path().string() + ": it is a folder\n");
}

TEST(DriverMainTest, ProgramPathHoldsForTheRunOnly) {
    test_support::TempDir dir;
    const auto script = dir / "probe.drive";
    test_support::WriteBytes(script, "where\n");
    const std::u16string before = platform::ProgramPath();
    // Nothing creates this file; the path is only set and reported, so it need not exist.
    const std::string program = (dir / "bin/viewer").string();

    const DriverRun run = RunDriver({"--program-path", program, script.string()});
    EXPECT_EQ(run.status, kExitDone);
    // The transcript doubles the device path's backslashes.
    EXPECT_EQ(run.transcript,
              "where\t" + EscapeField(TranscriptText(DevicePathArgument(program))) + "\n");
    EXPECT_EQ(platform::ProgramPath(), before);
}

TEST(DriverMainTest, MessageBoxesBecomeLinesDuringTheRun) {
    test_support::TempDir dir;
    const auto script = dir / "box.drive";
    test_support::WriteBytes(script, "box\nbox\n");
    // Counts the boxes that reach this test's own handler. The two from the script must go to the
    // transcript instead, and the one shown after the run must arrive here, which makes 1.
    int shownOutside = 0;
    platform::SetMessageBoxHandler([&shownOutside](std::u16string_view, std::u16string_view,
                                                   platform::MessageIcon) { ++shownOutside; });

    const DriverRun run = RunDriver({script.string()});
    platform::ShowMessageBox(u"after", u"Unzip", platform::MessageIcon::Error);
    // The handler refers to a local variable, so it must be removed before the test returns.
    platform::SetMessageBoxHandler({});

    EXPECT_EQ(run.status, kExitDone);
    EXPECT_EQ(run.transcript,
              "msgbox\tUnzip\tUnzip error\terror\nmsgbox\tUnzip\tUnzip error\terror\n");
    EXPECT_EQ(shownOutside, 1);
}

TEST(DriverMainTest, DashReadsTheScriptFromStandardInput) {
    std::istringstream script("where\nbox\n");
    // Makes std::cin read from the string. The old buffer has to be put back before script is
    // destroyed, or std::cin would keep a pointer to a dead buffer.
    std::streambuf* const previous = std::cin.rdbuf(script.rdbuf());
    const DriverRun run = RunDriver({"-"});
    std::cin.rdbuf(previous);
    EXPECT_EQ(run.status, kExitDone);
    EXPECT_NE(run.transcript.find("msgbox\tUnzip\tUnzip error\terror\n"), std::string::npos);
    // The rest of this line depends on the host's program path, so only its start is checked.
    // Searching backwards from position 0 can match nowhere but at the very beginning.
    EXPECT_EQ(run.transcript.rfind("where\t", 0), 0u);
}

TEST(DriverMainTest, ScriptStatusIsTheExitStatus) {
    test_support::TempDir dir;
    const auto script = dir / "unknown.drive";
    test_support::WriteBytes(script, "where\nnonsense\n");
    const DriverRun run = RunDriver({script.string()});
    EXPECT_EQ(run.status, kExitParseError);
    EXPECT_NE(run.transcript.find("error\tline 2: unknown line \"nonsense\"\n"), std::string::npos);
}

}  // namespace
}  // namespace driver
