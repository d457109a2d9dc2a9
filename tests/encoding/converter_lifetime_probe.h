#pragma once

// A static object in a library of its own converts while static objects are being built, and
// again while they are being destroyed, as a program's static objects may.

#include <cstdint>
#include <string>

namespace encoding_test {

struct ProbeConversion {
    std::int32_t result = 0;
    std::u16string text;  // everything written, terminator included
};

// The conversion made while the probe was constructed.
ProbeConversion ConversionAtStartup();

// What the probe prints to standard error when it is destroyed at exit and its conversion
// there gave the expected text.
inline constexpr const char* kExitConversionLine =
    "probe converted at exit: 3 units 4E2D 6587 0000";

}  // namespace encoding_test
