#pragma once

// Carries a wide file name or path back into the name bytes the archive operations compare.

#include <cstdint>

// Included for its lifetime guard: units that convert names during their own static
// initialisation or destruction find the converter alive.
#include "encoding/code_page_converter.h"

namespace encoding {

// Writes `name` into `dest` (`destCapacity` bytes, terminated within it) as the bytes of the
// first faithful conversion among the ANSI code page, then the others of the rows that any name
// may be written in (936 and 950, in that order): a conversion that writes no substitute and whose
// bytes read back as `name`. Code points that stand for single bytes (U+DC80..U+DCFF, U+DC5C)
// become those bytes. When none is faithful, or a faithful one does not fit, the name is written in
// code page 1 (UTF-8), cut at a whole character when it does not fit.
void WideNameToBytes(char* dest, const char16_t* name, std::int32_t destCapacity);

}  // namespace encoding
