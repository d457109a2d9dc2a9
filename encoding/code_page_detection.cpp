#include "encoding/code_page_detection.h"

namespace encoding {

namespace {

constexpr bool IsGb2312HanziPair(unsigned char lead, unsigned char trail) {
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

constexpr bool IsBig5FrequentHanziPair(unsigned char lead, unsigned char trail) {
    const bool trailInRange = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
    return lead >= 0xA4 && lead <= 0xC6 && trailInRange;
}

}  // namespace

std::int32_t DetectChineseCodePage(const unsigned char* bytes, std::int32_t length) {
    std::int32_t gbkCount = 0;
    std::int32_t big5Count = 0;
    // A wider index, so stepping past a pair at the very end of the range cannot overflow.
    std::int64_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The next byte is the trail byte whatever its value; a pair may count for both areas.
        const unsigned char trail = bytes[i + 1];
        if (IsGb2312HanziPair(lead, trail)) {
            ++gbkCount;
        }
        if (IsBig5FrequentHanziPair(lead, trail)) {
            ++big5Count;
        }
        i += 2;
    }
    if (gbkCount > big5Count) {
        return 936;
    }
    if (gbkCount < big5Count) {
        return 950;
    }
    return 1;
}

}  // namespace encoding
