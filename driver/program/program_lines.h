#pragma once

// The handlers of the program-level lines, by group; program_commands.cpp registers them.

#include "driver/core/command_table.h"
#include "driver/core/script_reader.h"
#include "driver/core/transcript.h"
#include "driver/program/program_state.h"

namespace driver {

// "dump list|state|file-menu|toolbar|columns|selection|workspace|recent".
CommandResult RunDumpLine(ProgramState& state, Transcript& transcript, const ScriptLine& line);

// The failure of a line that needs the window while none exists.
CommandResult NoWindow(const ScriptLine& line);

}  // namespace driver
