#pragma once

// The program-level lines of the driver: start the application on the offscreen platform,
// queue the answers of its modal interactions, send commands and gestures, and print what the
// window shows. Slots and recent entries are numbered from 0, the newest first.

#include "driver/core/command_table.h"
#include "driver/core/transcript.h"

namespace driver {

void RegisterProgramCommands(CommandTable& table, Transcript& transcript);

}  // namespace driver
