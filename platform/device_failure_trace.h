#pragma once

// The trace line of a failure met on a file that the program names by its device path or by
// name bytes (failure_trace.h): paths in the line are the host paths they map to, which is where
// a person looks, and names are text. Each helper does nothing, and converts nothing, when the
// trace is off.

#include <string>
#include <string_view>

namespace platform {

// TraceFailure with `devicePath` as its host path.
void TraceDeviceFailure(std::string_view operation, std::u16string_view devicePath,
                        std::string_view cause);

// Name bytes as text (UTF-8) through the ANSI code page, as byte-path file output reads them;
// empty when the trace is off.
std::string TracedName(std::string_view nameBytes);

// The host path that the byte path `pathBytes` of file output leads to; empty when the trace is
// off.
std::string TracedOutputPath(std::string_view pathBytes);

}  // namespace platform
