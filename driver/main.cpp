// dunmere-unzip-drive: runs the program's objects from a script and prints a transcript.

#include <iostream>
#include <span>
#include <vector>

#include "driver/core/archive_level_commands.h"
#include "driver/core/driver_main.h"
#include "driver/program/program_commands.h"
#include "platform/large_blocks.h"

int main(int argc, char** argv) {
    // An open of a big archive frees its walk and indexes before the list fills: their pages go
    // back then instead of staying under the list's peak.
    platform::ReturnLargeBlocksWhenFreed();
    const std::vector<driver::CommandRegistrar> registrars{driver::RegisterArchiveLevelCommands,
                                                           driver::RegisterProgramCommands};
    const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
    return driver::DriverMain(args, registrars, std::cout);
}
