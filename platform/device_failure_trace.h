#pragma once

// The trace line of a failure met on a file that the program names by its device path: the
// path in the line is the host path it maps to, which is where a person looks.

#include <string_view>

namespace platform {

// TraceFailure with `devicePath` as its host path; nothing is converted when the trace is off.
void TraceDeviceFailure(std::string_view operation, std::u16string_view devicePath,
                        std::string_view cause);

}  // namespace platform
