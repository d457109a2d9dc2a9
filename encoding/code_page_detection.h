#pragma once

// Chooses between Simplified and Traditional Chinese for a text of no declared encoding by
// counting the two-byte pairs that fall into the densest hanzi area of each encoding.

#include <cstdint>

namespace encoding {

// 936 when more pairs lie in the GB2312 hanzi area, 950 when more lie in the Big5
// frequently-used hanzi area, 1 when the counts are equal (including none, and any `length`
// of 0 or below). A lead byte in the last position pairs with the byte at `length`, so that
// byte must be readable whenever `length` is positive: the text's terminator, or the next byte
// of a longer text whose scan was capped.
std::int32_t DetectChineseCodePage(const unsigned char* bytes, std::int32_t length);

}  // namespace encoding
