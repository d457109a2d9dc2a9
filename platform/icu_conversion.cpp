#include "platform/icu_conversion.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Room beyond the destination's capacity for re-running a cut conversion: enough for the
// longest output of one source character, so the character after the cut is always seen.
constexpr std::uint32_t kCutSlack = 16;

// Given a conversion's output and, for each output unit, the offset of the source character
// that produced it, the largest cut at or below `capacity` that keeps characters whole.
// `offsets` holds more than `capacity` entries, so the unit after the cut is known.
ConversionProgress CutAtWholeCharacter(const std::vector<std::int32_t>& offsets,
                                       std::uint32_t capacity) {
    std::uint32_t cut = capacity;
    while (cut > 0 && (offsets[cut] < 0 || offsets[cut] == offsets[cut - 1])) {
        --cut;
    }
    const std::uint32_t consumed = cut == 0 ? 0 : static_cast<std::uint32_t>(offsets[cut]);
    return {consumed, cut, kDestinationTooSmall};
}

// The two directions of an ICU conversion, so that one routine converts and cuts either way.
struct ToUnicodeDirection {
    using Source = char;
    using Dest = UChar;
    static constexpr std::uint32_t kMaxSource = kMaxBytesPerCall;
    static constexpr std::uint32_t kMaxDest = kMaxUnitsPerCall;
    static void Reset(UConverter* converter) { ucnv_resetToUnicode(converter); }
    static void Convert(UConverter* converter, Dest** target, const Dest* targetLimit,
                        const Source** source, const Source* sourceLimit, std::int32_t* offsets,
                        UErrorCode* status) {
        ucnv_toUnicode(converter, target, targetLimit, source, sourceLimit, offsets, true, status);
    }
};

struct FromUnicodeDirection {
    using Source = UChar;
    using Dest = char;
    static constexpr std::uint32_t kMaxSource = kMaxUnitsPerCall;
    static constexpr std::uint32_t kMaxDest = kMaxBytesPerCall;
    static void Reset(UConverter* converter) { ucnv_resetFromUnicode(converter); }
    static void Convert(UConverter* converter, Dest** target, const Dest* targetLimit,
                        const Source** source, const Source* sourceLimit, std::int32_t* offsets,
                        UErrorCode* status) {
        ucnv_fromUnicode(converter, target, targetLimit, source, sourceLimit, offsets, true,
                         status);
    }
};

template <typename Direction>
ConversionProgress IcuConvert(UConverter* converter, const typename Direction::Source* source,
                              std::uint32_t sourceSize, typename Direction::Dest* dest,
                              std::uint32_t capacity) {
    using Dest = typename Direction::Dest;
    sourceSize = std::min(sourceSize, Direction::kMaxSource);
    capacity = std::min(capacity, Direction::kMaxDest - kCutSlack);
    Direction::Reset(converter);
    UErrorCode status = U_ZERO_ERROR;
    Dest* target = dest;
    const typename Direction::Source* read = source;
    Direction::Convert(converter, &target, dest + capacity, &read, source + sourceSize, nullptr,
                       &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) {
        if (U_FAILURE(status)) {
            return {0, 0, kLibraryFailure};
        }
        return {sourceSize, static_cast<std::uint32_t>(target - dest), kConverted};
    }

    // The text does not fit. Cutting where ICU stopped could split a character (a two-byte
    // character could lose its trail byte), and ICU may have read ahead of what it wrote, so
    // the conversion runs again into scratch space with offsets, and the destination gets the
    // whole characters that fit.
    std::vector<Dest> scratch(capacity + kCutSlack);
    std::vector<std::int32_t> offsets(scratch.size());
    Direction::Reset(converter);
    status = U_ZERO_ERROR;
    target = scratch.data();
    read = source;
    Direction::Convert(converter, &target, scratch.data() + scratch.size(), &read,
                       source + sourceSize, offsets.data(), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
        return {0, 0, kLibraryFailure};
    }
    const auto produced = static_cast<std::uint32_t>(target - scratch.data());
    if (produced <= capacity) {
        // Only reachable if ICU's two runs disagree; keep what was produced.
        std::copy_n(scratch.data(), produced, dest);
        return {sourceSize, produced, kConverted};
    }
    const ConversionProgress cut = CutAtWholeCharacter(offsets, capacity);
    std::copy_n(scratch.data(), cut.written, dest);
    return cut;
}

}  // namespace

ConverterHandle OpenSubstitutingConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                          nullptr, &status);
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    ucnv_setFallback(converter.get(), false);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

ConversionProgress IcuToUnicode(UConverter* converter, const char* source, std::uint32_t sourceSize,
                                char16_t* dest, std::uint32_t capacity) {
    return IcuConvert<ToUnicodeDirection>(converter, source, sourceSize, dest, capacity);
}

ConversionProgress IcuFromUnicode(UConverter* converter, const char16_t* source,
                                  std::uint32_t sourceSize, char* dest, std::uint32_t capacity) {
    return IcuConvert<FromUnicodeDirection>(converter, source, sourceSize, dest, capacity);
}

}  // namespace platform
