#pragma once

// Decoding of an entry's 32-bit DOS date and time (date in the high word). The month is the
// stored one, 1 for January; no field is checked against its range, so a stored month of 0
// stays 0 and seconds can reach 62.

#include <minizip/unzip.h>

#include <cstdint>
#include <optional>

namespace archive {

tm_unz DecodeDosDateTime(uLong dosDate);

// The point in time a DOS date and time stands for, read as local time, as archivers store it:
// seconds since 1970 UTC. None for fields out of range (a month or day of 0, a day past its
// month's end, an hour of 24 or more, seconds of 60 or more), which name no time.
std::optional<std::int64_t> DosDateTimeToPosix(uLong dosDate);

}  // namespace archive
