#pragma once

// The program's start as a person runs it: help and version first, answered without a display;
// then the Qt application, the claim of the one window per user (window_claim.h), then the
// framework's start and loop, unless a running window took this start's archive.

class CDunmereUnzipApp;

namespace shell {

// Returns the program's exit code.
int RunProgram(CDunmereUnzipApp& app, int argc, char** argv);

}  // namespace shell
