// dunmere-unzip-drive: runs the program's objects from a script and prints a transcript.

#include <iostream>
#include <span>
#include <vector>

#include "driver/core/archive_level_commands.h"
#include "driver/core/driver_main.h"
#include "driver/program/program_commands.h"

int main(int argc, char** argv) {
    const std::vector<driver::CommandRegistrar> registrars{driver::RegisterArchiveLevelCommands,
                                                           driver::RegisterProgramCommands};
    const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
    return driver::DriverMain(args, registrars, std::cout);
}
