#pragma once

// The driver's command table: a script line's name chooses its handler. The archive-level lines
// and, in builds that have them, the program-level lines each register their handlers here, so
// the script reader and the runner know nothing of what a line does.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/core/script_reader.h"
#include "driver/core/transcript.h"

namespace driver {

// How a line ended. A parse error stops the script with status 2, a failure with status 1;
// in both cases the runner prints the message as an "error" line.
enum class Outcome { Done, ParseError, Failed };

struct CommandResult {
    Outcome outcome = Outcome::Done;
    std::string message;

    static CommandResult Ok() { return {}; }
    static CommandResult BadLine(std::string message) {
        return {Outcome::ParseError, std::move(message)};
    }
    static CommandResult Fail(std::string message) { return {Outcome::Failed, std::move(message)}; }
};

using CommandHandler = std::function<CommandResult(const ScriptLine& line)>;

class CommandTable {
  public:
    // Registers `handler` for lines named `name`; false (and nothing changes) when the name is
    // taken already, so two parts of the driver cannot silently replace each other's lines.
    bool Add(std::string name, CommandHandler handler);

    // The handler of `name`, or null for a name no part registered.
    const CommandHandler* Find(std::string_view name) const;

    // A check run when the script has run to its end: each text it returns is an error line,
    // and the script then ends with status 1 (for instance an answer that nothing used).
    using EndCheck = std::function<std::vector<std::string>()>;
    void AddEndCheck(EndCheck check);
    const std::vector<EndCheck>& EndChecks() const { return m_endChecks; }

  private:
    std::map<std::string, CommandHandler, std::less<>> m_handlers;
    std::vector<EndCheck> m_endChecks;
};

// A part of the driver that adds its lines to the table. Handlers write their lines to the
// transcript they were given; state they share lives in objects their handlers own.
using CommandRegistrar = void (*)(CommandTable& table, Transcript& transcript);

}  // namespace driver
