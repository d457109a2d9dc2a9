#pragma once

// How far one conversion of the multi-language service got, and the status words it reports.
// Callers look only at the sizes, but a status still tells a complete conversion from a cut or
// refused one:
//   0  everything was converted;
//   1  the destination was too small: it holds the whole characters that fit, and the sizes
//      say how much was consumed and written;
//  -1  the arguments were unusable (missing sizes, a missing buffer); nothing was written;
//  -2  the conversion library failed; nothing was written.

#include <cstdint>

namespace platform {

inline constexpr long kConverted = 0;
inline constexpr long kDestinationTooSmall = 1;
inline constexpr long kInvalidArguments = -1;
inline constexpr long kLibraryFailure = -2;

// ICU refuses spans longer than these in one call; a longer text is converted up to the limit
// and the sizes report how far it got.
inline constexpr std::uint32_t kMaxBytesPerCall = 0x7fffffff;
inline constexpr std::uint32_t kMaxUnitsPerCall = 0x3fffffff;

struct ConversionProgress {
    std::uint32_t consumed = 0;
    std::uint32_t written = 0;
    long status = kConverted;
};

}  // namespace platform
