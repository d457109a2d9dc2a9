#pragma once

#include <cstdint>

namespace platform {

// Calendar fields of a point in time, as the handheld reports file times (UTC, no local-time
// conversion).
struct SystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

}  // namespace platform
