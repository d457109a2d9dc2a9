#pragma once

// The program's start as a person runs it: the Qt application, then the claim of the one window
// per user (window_claim.h), then the framework's start and loop, unless a running window took
// this start's archive. Help and version print without any claim.

class CDunmereUnzipApp;

namespace shell {

// Returns the program's exit code.
int RunProgram(CDunmereUnzipApp& app, int argc, char** argv);

}  // namespace shell
