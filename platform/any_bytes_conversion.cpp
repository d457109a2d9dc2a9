#include "platform/any_bytes_conversion.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace platform {

// Code page 1, bytes to wide text: UTF-8 where the bytes are valid UTF-8, Latin-1 elsewhere.
ConversionProgress AnyBytesToUnicode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                                     std::uint32_t capacity) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source);
    const auto length = static_cast<std::int32_t>(std::min(sourceSize, kMaxBytesPerCall));
    std::int32_t i = 0;
    std::uint32_t written = 0;
    while (i < length) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            if (written == capacity) {
                return {static_cast<std::uint32_t>(i), written, kDestinationTooSmall};
            }
            dest[written++] = lead;
            ++i;
            continue;
        }
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Not a valid sequence: the lead byte stands for itself and the scan resumes right
            // after it, so a valid sequence that follows is still read as UTF-8.
            c = lead;
            i = start + 1;
        }
        if (written + U16_LENGTH(c) > capacity) {
            return {static_cast<std::uint32_t>(start), written, kDestinationTooSmall};
        }
        U16_APPEND_UNSAFE(dest, written, c);
    }
    return {static_cast<std::uint32_t>(length), written, kConverted};
}

// Code page 1, wide text to bytes: UTF-8, with '?' for a surrogate that has no partner.
ConversionProgress AnyUnicodeToBytes(const char16_t* source, std::uint32_t sourceSize, char* dest,
                                     std::uint32_t capacity) {
    const auto length = static_cast<std::int32_t>(std::min(sourceSize, kMaxUnitsPerCall));
    auto* bytes = reinterpret_cast<std::uint8_t*>(dest);
    std::int32_t i = 0;
    std::uint32_t written = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(source, i, length, c);
        if (U_IS_SURROGATE(c)) {
            c = '?';
        }
        if (written + U8_LENGTH(c) > capacity) {
            return {static_cast<std::uint32_t>(start), written, kDestinationTooSmall};
        }
        U8_APPEND_UNSAFE(bytes, written, c);
    }
    return {static_cast<std::uint32_t>(length), written, kConverted};
}

}  // namespace platform
