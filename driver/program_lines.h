#pragma once

// The handlers of the program-level lines, by group; program_commands.cpp registers them.

#include "driver/command_table.h"
#include "driver/program_state.h"
#include "driver/script_reader.h"
#include "driver/transcript.h"

namespace driver {

// "dump list|state|file-menu|toolbar|columns|selection|workspace|recent".
CommandResult RunDumpLine(ProgramState& state, Transcript& transcript, const ScriptLine& line);

// The failure of a line that needs the window while none exists.
CommandResult NoWindow(const ScriptLine& line);

}  // namespace driver
