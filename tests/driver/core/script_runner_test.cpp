/*
 * Checks how RunScript takes lines from a reader, looks up their handlers in a table and stops at
 * the first one that is unknown, malformed, failing or throwing. The fake commands cover each of
 * these endings without touching an archive. The whole transcript is compared, so an "echo b"
 * placed after a failing line shows that nothing more ran.
 */
#include "driver/core/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/row_name.h"

namespace driver {
namespace {

using test_support::PrintTo;

// A table whose lines print what they received, or end the way their name says.
CommandTable FakeTable(Transcript& transcript) {
    CommandTable table;
    table.Add("echo", [&transcript](const ScriptLine& line) {
        // Makes a missing argument visible, as an empty one would print an empty field.
        transcript.Line({"echo", line.argument.value_or("(none)")});
        return CommandResult::Ok();
    });
    table.Add("bad", [](const ScriptLine&) { return CommandResult::BadLine("expected: bad N"); });
    table.Add("fail", [](const ScriptLine&) { return CommandResult::Fail("no such row: x"); });
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a handler.
    table.Add("throw", [](const ScriptLine&) -> CommandResult {
        throw std::runtime_error("out of memory");
    });
    // The echo handler keeps a reference to the transcript, so the transcript must outlive the
    // returned table.
    return table;
}

struct RunRow {
    const char* name;
    std::string script;
    std::string transcript;
    int status;
};

class RunScriptTest : public testing::TestWithParam<RunRow> {};

TEST_P(RunScriptTest, RunsUntilTheEndOrTheFirstFailure) {
    std::ostringstream out;
    Transcript transcript(out);
    const CommandTable table = FakeTable(transcript);
    std::istringstream in(GetParam().script);
    ScriptReader reader(in);
    EXPECT_EQ(RunScript(reader, table, transcript), GetParam().status);
    EXPECT_EQ(out.str(), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RunScriptTest,
    testing::Values(RunRow{"EmptyScript", "", "", kExitDone},
                    RunRow{"RunsEveryLine", "echo a\n# skipped\necho b c\necho\n",
                           "echo\ta\necho\tb c\necho\t(none)\n", kExitDone},
                    // An unknown line is one the driver cannot parse; nothing after it runs.
                    RunRow{"UnknownLineStopsWithStatus2", "echo a\n\nfrobnicate x\necho b\n",
                           "echo\ta\nerror\tline 3: unknown line \"frobnicate\"\n",
                           kExitParseError},
                    RunRow{"NamesAreCaseSensitive", "ECHO a\n",
                           "error\tline 1: unknown line \"ECHO\"\n", kExitParseError},
                    RunRow{"BadArgumentsStopWithStatus2", "bad\necho b\n",
                           "error\tline 1: expected: bad N\n", kExitParseError},
                    RunRow{"FailureStopsWithStatus1", "echo a\nfail\necho b\n",
                           "echo\ta\nerror\tline 2: no such row: x\n", kExitFailed},
                    RunRow{"ExceptionStopsWithStatus1", "throw\necho b\n",
                           "error\tline 1: throw: out of memory\n", kExitFailed}),
    test_support::RowName());

}  // namespace
}  // namespace driver
