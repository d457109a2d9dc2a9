#include "platform/utf8_scan.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/parallel_parts.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DUNMERE_UTF8_SHUFFLE 1
#else
#define DUNMERE_UTF8_SHUFFLE 0
#endif

namespace platform {
namespace {

// Texts from this size on are scanned in parts on several threads; a part is this long.
constexpr std::size_t kSplitFrom = std::size_t{8} << 20;
constexpr std::size_t kPartBytes = std::size_t{1} << 20;
// A scan looks at what it has found so far this often, so that an invalid text stops early.
constexpr std::size_t kLookEvery = 1024;

#if DUNMERE_UTF8_SHUFFLE

#define DUNMERE_SSSE3 __attribute__((target("ssse3")))

// Each byte is checked against the one, two and three bytes before it. Three tables, indexed by
// the high and low nibble of the byte before and the high nibble of the byte itself, give the
// errors that each nibble allows; a pair of bytes is wrong where all three agree on an error.
constexpr std::uint8_t kTooShort = 1 << 0;    // a lead byte not followed by a continuation
constexpr std::uint8_t kTooLong = 1 << 1;     // ASCII followed by a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;   // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;    // F4 90..BF, F5..FF 90..BF
constexpr std::uint8_t kSurrogate = 1 << 4;   // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;   // C0, C1 before a continuation
constexpr std::uint8_t kTooLarge80 = 1 << 6;  // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;   // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;    // a continuation after a continuation
// The errors decided by the byte before alone: any low nibble allows them.
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

alignas(16) constexpr std::uint8_t kByte1High[16] = {
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTwoConts,
    kTwoConts,
    kTwoConts,
    kTwoConts,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge80 | kOverlong4,
};
alignas(16) constexpr std::uint8_t kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80 | kSurrogate,
    kCarry | kTooLarge | kTooLarge80,
    kCarry | kTooLarge | kTooLarge80,
};
alignas(16) constexpr std::uint8_t kByte2High[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge80 | kOverlong4,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
};
// A block whose last bytes exceed these ends inside a character: the next block must go on
// with it.
alignas(16) constexpr std::uint8_t kLastWhole[16] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF,
};

DUNMERE_SSSE3 inline __m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

DUNMERE_SSSE3 inline __m128i HighNibbles(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

DUNMERE_SSSE3 inline bool IsZero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
}

struct Checker {
    __m128i previous;
    __m128i cutShort;
    __m128i error;
    bool multiByte = false;
};

DUNMERE_SSSE3 inline void Check(Checker& c, __m128i input) {
    if (_mm_movemask_epi8(input) == 0) {
        // ASCII: right only when the block before ended with a whole character.
        c.error = _mm_or_si128(c.error, c.cutShort);
        c.cutShort = _mm_setzero_si128();
    } else {
        c.multiByte = true;
        const __m128i prev1 = _mm_alignr_epi8(input, c.previous, 15);
        const __m128i byte1High = _mm_shuffle_epi8(Load(kByte1High), HighNibbles(prev1));
        const __m128i byte1Low =
            _mm_shuffle_epi8(Load(kByte1Low), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)));
        const __m128i byte2High = _mm_shuffle_epi8(Load(kByte2High), HighNibbles(input));
        const __m128i pairs = _mm_and_si128(_mm_and_si128(byte1High, byte1Low), byte2High);
        // The third and fourth bytes of a character: continuations, where the pairs see two in
        // a row and count them wrong; the two cancel, and what is left is an error.
        const __m128i prev2 = _mm_alignr_epi8(input, c.previous, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, c.previous, 13);
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m128i mustContinue =
            _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
        c.error = _mm_or_si128(c.error, _mm_xor_si128(mustContinue, pairs));
        c.cutShort = _mm_subs_epu8(input, Load(kLastWhole));
    }
    c.previous = input;
}

// The bytes [from, to) of the `size` at `data`, `from` a multiple of 16 and `to` one too or the
// end, read with the bytes before `from` as their context; at the end, NULs follow the text, so
// that a character cut short there shows.
DUNMERE_SSSE3 Utf8Scan ScanRange(const char* data, std::size_t size, std::size_t from,
                                 std::size_t to) {
    Checker c{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    if (from >= 16) {
        c.previous = Load(data + from - 16);
        c.cutShort = _mm_subs_epu8(c.previous, Load(kLastWhole));
    }
    std::size_t at = from;
    for (; at + 16 <= to; at += 16) {
        Check(c, Load(data + at));
        if ((at + 16) % kLookEvery == 0 && !IsZero(c.error)) {
            return {false, c.multiByte};
        }
    }
    if (to == size) {
        alignas(16) char last[16] = {};
        std::memcpy(last, data + at, size - at);
        Check(c, Load(last));
    }
    return {IsZero(c.error), c.multiByte};
}

bool CanShuffle() {
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}

#else

bool CanShuffle() {
    return false;
}

Utf8Scan ScanRange(const char*, std::size_t, std::size_t, std::size_t) {
    return {};
}

#endif

}  // namespace

std::optional<Utf8Scan> ScanUtf8InParts(std::string_view bytes, std::size_t partBytes,
                                        unsigned threads) {
    if (!CanShuffle()) {
        return std::nullopt;
    }
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    partBytes = std::max<std::size_t>(16, (partBytes + 15) / 16 * 16);
    const Utf8Scan first = ScanRange(data, size, 0, std::min(size, partBytes));
    if (!first.valid || size <= partBytes) {
        return first;
    }
    const std::size_t parts = (size + partBytes - 1) / partBytes;
    std::atomic<bool> failed{false};
    std::atomic<bool> multiByte{first.multiByte};
    // Part 0 is scanned already.
    ForEachPart(parts - 1, threads, [&](std::size_t part) {
        const std::size_t from = (part + 1) * partBytes;
        const Utf8Scan scan = ScanRange(data, size, from, std::min(size, from + partBytes));
        if (!scan.valid) {
            failed.store(true, std::memory_order_relaxed);
            return false;
        }
        if (scan.multiByte) {
            multiByte.store(true, std::memory_order_relaxed);
        }
        return true;
    });
    return Utf8Scan{!failed.load(), multiByte.load()};
}

std::optional<Utf8Scan> ScanUtf8Fast(std::string_view bytes) {
    if (!CanShuffle()) {
        return std::nullopt;
    }
    if (bytes.size() < kSplitFrom) {
        return ScanRange(bytes.data(), bytes.size(), 0, bytes.size());
    }
    return ScanUtf8InParts(bytes, kPartBytes, PartThreads());
}

}  // namespace platform
