#pragma once

// The texts of the Property dialog's value fields.

#include <array>
#include <cstdint>
#include <string>

namespace property_texts {

// The share of `unpacked` saved by compression in whole percent, truncated toward zero, in
// signed 64-bit arithmetic so that neither the difference nor the product wraps. An empty file
// saves nothing (0); a file that grew gives a negative share (4 bytes packed into 5: -25).
std::int64_t CompressionRatio(std::uint32_t unpacked, std::uint32_t packed);

// "75%", "0%", "-25%".
std::u16string RatioText(std::uint32_t unpacked, std::uint32_t packed);

// "%d/%d/%d  %d:%d": no leading zeros, two spaces between date and time (2002/4/15  9:5).
std::u16string DateTimeText(int year, int month, int day, int hour, int minute);

}  // namespace property_texts
