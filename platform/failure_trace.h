#pragma once

// The cause beside a message box. A box tells the user that something failed; with the setting
// DUNMERE_TRACE=1 each failure that shows one also writes one line to standard error that says
// why, for whoever has to find out:
//
//     PROGRAM: OPERATION: PATH: CAUSE
//
// PROGRAM is the program's name, OPERATION what it was doing ("Extract all"), PATH the file it
// was working on (a host path where there is one) and CAUSE the failing call's own account:
// errno's text, minizip's result code with its name, the registry's. (ISA-L gives none: what it
// refuses goes back to minizip's steps, whose result is the one that counts.) The line is
// written where the failure is met, with the cause taken at the failing call, so that a failure
// shown by several boxes (the detailed one, then the caller's summary) has one line. Without the
// setting nothing at all is written.

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kViewerProgramName = "dunmere-unzip";

// True when DUNMERE_TRACE is 1. Read once: the setting holds for the whole run.
bool FailureTraceOn();

// The line for one failure, newline included. Fields are written as given (UTF-8), an empty
// path as "(no path)"; a newline or carriage return inside one is written as "\n" or "\r", so
// that one failure stays one line.
std::string FailureTraceLine(std::string_view program, std::string_view operation,
                             std::string_view path, std::string_view cause);

// Writes FailureTraceLine to standard error when the trace is on; nothing otherwise.
void TraceFailure(std::string_view operation, std::string_view path, std::string_view cause,
                  std::string_view program = kViewerProgramName);

// errno `error` in words, as strerror gives it ("No space left on device").
std::string ErrnoText(int error);

// "WHAT: " and errno's text.
std::string ErrnoCause(std::string_view what, int error);

}  // namespace platform
