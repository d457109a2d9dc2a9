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

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// The UTC calendar fields of a POSIX time (seconds and nanoseconds since 1970-01-01 UTC).
// Months count from 1, days of the week from Sunday = 0. A time outside the years 1601 to
// 30827 gives all fields zero, as such a time has no handheld form either.
SystemTime SystemTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// The same point in time as calendar fields of the local time zone (TZ, else the system's), as
// a person reads a clock; the fields of `utc` are taken as UTC. All fields zero stay zero, and
// so does a time that local time cannot give in the handheld's years.
SystemTime LocalSystemTime(const SystemTime& utc);

}  // namespace platform
