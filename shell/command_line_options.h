#pragma once

// The program's command line as desktop programs read it: --help and --version print and end the
// run; archives may follow. What the run prints is returned rather than printed, so that the
// caller decides where it goes.

#include <string>
#include <vector>

namespace shell {

struct CommandLineOptions {
    // False when the run ends here, with `exitCode` (help, version, a bad option).
    bool run = true;
    int exitCode = 0;
    // For standard output and standard error, each a whole number of lines.
    std::string output;
    std::string errors;
    // The archives named, as host path bytes, in order.
    std::vector<std::string> archives;
};

// `arguments` are those after the program's name, less Qt's own options.
CommandLineOptions ParseCommandLineOptions(const std::vector<std::u16string>& arguments);

}  // namespace shell
