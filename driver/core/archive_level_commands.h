#pragma once

// The archive-level lines of the driver: they call the archive operations, the encoding and the
// workspace routines directly, without any window.

#include "driver/core/command_table.h"
#include "driver/core/transcript.h"

namespace driver {

// set-path, set-output-dir, placeholders, extract, extract-all, entry-info, global-info, comment.
void RegisterArchiveCommands(CommandTable& table, Transcript& transcript);

// detect, detect-file, name-bytes, to-wide.
void RegisterTextCommands(CommandTable& table, Transcript& transcript);

// clear-dir, find-nth, find-card.
void RegisterWorkspaceCommands(CommandTable& table, Transcript& transcript);

// All of the above.
void RegisterArchiveLevelCommands(CommandTable& table, Transcript& transcript);

}  // namespace driver
