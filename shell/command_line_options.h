#pragma once

// The program's command line as desktop programs read it: --help and --version print and end the
// run; archives may follow. --list, --extract-to and --test ask for a run without a window over
// one archive (command_line_batch.h). What the run prints is returned rather than printed, so
// that the caller decides where it goes.

#include <string>
#include <vector>

namespace shell {

// What a run without a window does with its archive.
enum class BatchMode { None, List, ExtractTo, Test };

struct CommandLineOptions {
    // False when the run ends here, with `exitCode` (help, version, a bad option).
    bool run = true;
    int exitCode = 0;
    // For standard output and standard error, each a whole number of lines.
    std::string output;
    std::string errors;
    // The archives named, as host path bytes, in order.
    std::vector<std::string> archives;
    // A run without a window: then `archives` holds exactly one archive.
    BatchMode batch = BatchMode::None;
    // One of the options of a run without a window was given (also when it was refused).
    bool batchAsked = false;
    // --extract-to's folder (host path bytes), and its two choices.
    std::string extractTo;
    bool keepFolders = false;
    bool overwrite = false;
};

// `arguments` are those after the program's name, less Qt's own options.
CommandLineOptions ParseCommandLineOptions(const std::vector<std::u16string>& arguments);

}  // namespace shell
