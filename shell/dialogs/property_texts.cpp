/*
 * Formats numbers with std::to_string, which adds no padding or separators, and widens the ASCII
 * result to UTF-16. RatioText takes its number from CompressionRatio.
 */
#include "shell/dialogs/property_texts.h"

#include <string>

#include "platform/text_utf.h"

namespace property_texts {

std::int64_t CompressionRatio(std::uint32_t unpacked, std::uint32_t packed) {
    // Guards the division below, whatever packed holds.
    if (unpacked == 0) {
        return 0;
    }
    // Widened before subtracting: in 32 bits, 4 - 5 would wrap to 4294967295.
    const std::int64_t u = unpacked;
    const std::int64_t p = packed;
    // |u - p| * 100 stays below 2^39, far inside 64 bits; C++ division truncates toward zero.
    return (u - p) * 100 / u;
}

std::u16string RatioText(std::uint32_t unpacked, std::uint32_t packed) {
    return platform::Utf8ToUtf16(std::to_string(CompressionRatio(unpacked, packed)) + "%");
}

std::u16string DateTimeText(int year, int month, int day, int hour, int minute) {
    return platform::Utf8ToUtf16(std::to_string(year) + "/" + std::to_string(month) + "/" +
                                 std::to_string(day) + "  " + std::to_string(hour) + ":" +
                                 std::to_string(minute));
}

}  // namespace property_texts
