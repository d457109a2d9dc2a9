#pragma once

// Conversions through an ICU converter into a fixed destination: a text that does not fit is
// cut between whole characters, and the progress says how much was consumed and written.

#include <cstdint>

#include "platform/conversion_progress.h"
#include "platform/icu_converter.h"

namespace platform {

// Opens the ICU converter `name` with the behaviour the program relies on: an unrepresentable
// character becomes the single byte '?', and no best-fit fallbacks hide a lossy conversion.
// Null when ICU cannot open it.
ConverterHandle OpenSubstitutingConverter(const char* name);

// `sourceSize` in bytes, `capacity` in wide characters.
ConversionProgress IcuToUnicode(UConverter* converter, const char* source, std::uint32_t sourceSize,
                                char16_t* dest, std::uint32_t capacity);
// `sourceSize` in wide characters, `capacity` in bytes.
ConversionProgress IcuFromUnicode(UConverter* converter, const char16_t* source,
                                  std::uint32_t sourceSize, char* dest, std::uint32_t capacity);

}  // namespace platform
