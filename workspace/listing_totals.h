#pragma once

// The totals of the listing. OpenArchive resets them, the listing adds to them and counts its
// rows, the Property dialog reads them. All on the user-interface thread.

#include <cstdint>

// Rows in the list after the last listing.
extern std::int32_t g_nFileCount;
// Sums of the listed entries' compressed and uncompressed sizes, wrapping modulo 2^32.
extern std::uint32_t g_nTotalPacked;
extern std::uint32_t g_nTotalUnpacked;
