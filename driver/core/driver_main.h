#pragma once

// The driver's command line: dunmere-unzip-drive [--program-path PATH] SCRIPT|-

#include <ostream>
#include <span>

#include "driver/core/command_table.h"

namespace driver {

// Reads the options, sets the program path, installs the message-box lines, lets every
// registrar add its lines to one command table and runs the script (a file, or standard input
// for "-"), writing the transcript to `out`. Returns the exit status.
int DriverMain(std::span<const char* const> args, std::span<const CommandRegistrar> registrars,
               std::ostream& out);

}  // namespace driver
