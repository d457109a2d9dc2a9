#pragma once

// The runs without a window, for scripts: --list prints the archive's files, --extract-to
// extracts them all into a folder, --test reads and checks them. They need no display, use the
// window's rules for names, code pages and damaged data, write what failed on standard error
// ("dunmere-unzip: ..."), show progress there when it is a terminal, and end with 0 when all
// went well and 1 otherwise.

#include "shell/command_line_options.h"

namespace shell {

// `options.batch` is not BatchMode::None and `options.archives` holds one archive. Returns the
// exit status.
int RunBatch(const CommandLineOptions& options);

}  // namespace shell
