#pragma once

// Decoding of an entry's 32-bit DOS date and time (date in the high word). The month is the
// stored one, 1 for January; no field is checked against its range, so a stored month of 0
// stays 0 and seconds can reach 62.

#include <minizip/unzip.h>

namespace archive {

tm_unz DecodeDosDateTime(uLong dosDate);

}  // namespace archive
