// The lines that call the workspace routines: clearing a folder and the n-th enumerations.

#include <string>

#include "driver/core/archive_level_commands.h"
#include "driver/core/script_arguments.h"
#include "platform/bounded_string.h"
#include "workspace/clear_directory.h"
#include "workspace/find_nth.h"

namespace driver {
namespace {

// Both enumeration lines report through here; finding nothing is a normal result, written as
// "none", and does not stop the script.
void WriteFound(Transcript& transcript, bool found, const platform::WidePath& name) {
    if (found) {
        transcript.Line({"found", TranscriptText(platform::BoundedView(name))});
    } else {
        transcript.Line({"none"});
    }
}

CommandResult ClearDir(const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "PATH", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const std::u16string path = DevicePathArgument(words->front());
    // Nothing is written to the transcript, and the line counts as done once the call returns.
    workspace::ClearDirectory(path.c_str());
    return CommandResult::Ok();
}

CommandResult FindNth(Transcript& transcript, const ScriptLine& line) {
    static constexpr std::string_view kUsage = "N dirs|files PATTERN";
    std::string error;
    const auto words = LineWords(line, 3, kUsage, error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const auto n = ParseInt32((*words)[0]);
    const std::string_view kind = (*words)[1];
    // n is tested with the kind because LineWords checks only how many words there are. The
    // number's range is not checked here, so zero and negative values go to the routine as they
    // are.
    if (!n || (kind != "dirs" && kind != "files")) {
        return CommandResult::BadLine("expected: find-nth " + std::string(kUsage));
    }
    // As the last word, the pattern may contain spaces. One starting with '/' is converted from a
    // host path first.
    const std::u16string pattern = DevicePathArgument((*words)[2]);
    platform::WidePath name{};
    // After the check above the kind is one of two words, so comparing with "dirs" is enough to
    // choose between folders and files.
    const bool found = workspace::FindNthEntry(name.data(), *n, pattern.c_str(), kind == "dirs");
    WriteFound(transcript, found, name);
    return CommandResult::Ok();
}

CommandResult FindCard(Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "N", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const auto n = ParseInt32(words->front());
    if (!n) {
        return CommandResult::BadLine("expected: find-card N");
    }
    platform::WidePath name{};
    // This routine returns a number, unlike FindNthEntry; any non-zero value counts as found.
    const bool found = workspace::FindNthStorageCard(name.data(), *n) != 0;
    WriteFound(transcript, found, name);
    return CommandResult::Ok();
}

}  // namespace

// The lambdas hold the transcript by reference, so it must outlive the table's handlers. ClearDir
// writes no line and is added without a wrapper.
void RegisterWorkspaceCommands(CommandTable& table, Transcript& transcript) {
    table.Add("clear-dir", ClearDir);
    table.Add("find-nth",
              [&transcript](const ScriptLine& line) { return FindNth(transcript, line); });
    table.Add("find-card",
              [&transcript](const ScriptLine& line) { return FindCard(transcript, line); });
}

}  // namespace driver
