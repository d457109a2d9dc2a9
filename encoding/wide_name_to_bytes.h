#pragma once

// Carries a wide file name or path back into the name bytes the archive operations compare.

#include <cstdint>

// Included for its lifetime guard: units that convert names during their own static
// initialisation or destruction find the converter alive.
#include "encoding/code_page_converter.h"

// Writes `name` into `dest` (`destCapacity` bytes) as code page 936 bytes when that conversion
// writes exactly one byte per character up to 0xFF and two per character above it, else as
// code page 950 bytes under the same test, else as whatever code page 1 writes. The test is on
// the byte count alone; each attempt rewrites `dest` from its first byte.
void WideNameToBytes(char* dest, const char16_t* name, std::int32_t destCapacity);
