/*
 * Holds the listing's running totals, shared program-wide and zero at start.
 */
#include "workspace/listing_totals.h"

std::int32_t g_nFileCount = 0;
std::uint32_t g_nTotalPacked = 0;
std::uint32_t g_nTotalUnpacked = 0;
