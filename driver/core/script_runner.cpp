/*
 * Feeds each script line to the handler registered under its name and turns the outcome into an
 * exit status. The first line that is unknown or fails ends the run at once. The end checks run
 * only after the last line has succeeded, so they don't add errors to a run that already stopped.
 */
#include "driver/core/script_runner.h"

#include <exception>
#include <string>

namespace driver {
namespace {

void WriteLineError(Transcript& transcript, const ScriptLine& line, std::string_view message) {
    std::string text = "line " + std::to_string(line.number) + ": ";
    text += message;
    transcript.Error(text);
}

}  // namespace

int RunScript(ScriptReader& reader, const CommandTable& table, Transcript& transcript) {
    while (const auto line = reader.Next()) {
        const CommandHandler* handler = table.Find(line->name);
        // An unknown name counts as a parse error, so the status is 2, not 1.
        if (handler == nullptr) {
            WriteLineError(transcript, *line, "unknown line \"" + line->name + "\"");
            return kExitParseError;
        }
        CommandResult result;
        // A handler that throws (out of memory, a library's own exception) stops the script
        // with an error line instead of ending the driver without a word.
        try {
            result = (*handler)(*line);
        } catch (const std::exception& e) {
            result = CommandResult::Fail(std::string(line->name) + ": " + e.what());
        }
        switch (result.outcome) {
            case Outcome::Done:
                break;
            case Outcome::ParseError:
                WriteLineError(transcript, *line, result.message);
                return kExitParseError;
            case Outcome::Failed:
                WriteLineError(transcript, *line, result.message);
                return kExitFailed;
        }
    }
    int status = kExitDone;
    for (const CommandTable::EndCheck& check : table.EndChecks()) {
        // One failed check does not stop the others: every error is written, without a line
        // number, and the status becomes 1.
        for (const std::string& error : check()) {
            transcript.Error(error);
            status = kExitFailed;
        }
    }
    return status;
}

}  // namespace driver
