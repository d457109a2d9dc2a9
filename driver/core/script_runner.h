#pragma once

// Runs a script line by line through the command table.

#include "driver/core/command_table.h"
#include "driver/core/script_reader.h"
#include "driver/core/transcript.h"

namespace driver {

// Exit statuses of the driver.
inline constexpr int kExitDone = 0;        // the script ran to its end
inline constexpr int kExitFailed = 1;      // something else stopped it
inline constexpr int kExitParseError = 2;  // a line it cannot parse

// Runs every line until the end of the script or the first line that fails; that line gets an
// "error" line naming its line number. Returns the exit status.
int RunScript(ScriptReader& reader, const CommandTable& table, Transcript& transcript);

}  // namespace driver
