#pragma once

// Code page 1, which takes any bytes and any wide text: valid UTF-8 decodes as UTF-8 and every
// other byte as its Latin-1 code point; wide text encodes as UTF-8 with a lone surrogate
// written as '?'. ASCII always stays as it is.

#include <cstdint>

#include "platform/conversion_progress.h"

namespace platform {

// `sourceSize` in bytes, `capacity` in wide characters.
ConversionProgress AnyBytesToUnicode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                                     std::uint32_t capacity);
// `sourceSize` in wide characters, `capacity` in bytes.
ConversionProgress AnyUnicodeToBytes(const char16_t* source, std::uint32_t sourceSize, char* dest,
                                     std::uint32_t capacity);

}  // namespace platform
