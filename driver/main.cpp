// dunmere-unzip-drive: runs the program's objects from a script and prints a transcript.

#include <iostream>
#include <span>
#include <vector>

#include "driver/archive_level_commands.h"
#include "driver/driver_main.h"
#ifdef DUNMERE_DRIVER_PROGRAM_LEVEL
#include "driver/program_commands.h"
#endif

int main(int argc, char** argv) {
    std::vector<driver::CommandRegistrar> registrars{driver::RegisterArchiveLevelCommands};
#ifdef DUNMERE_DRIVER_PROGRAM_LEVEL
    registrars.push_back(driver::RegisterProgramCommands);
#endif
    const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
    return driver::DriverMain(args, registrars, std::cout);
}
