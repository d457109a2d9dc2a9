#include "platform/multi_language.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// Status words of the conversions. Callers look only at the sizes, but a status still tells
// a complete conversion from a cut or refused one:
//   0  everything was converted;
//   1  the destination was too small: it holds the whole characters that fit, and the sizes
//      say how much was consumed and written;
//  -1  the arguments were unusable (missing sizes, a missing buffer); nothing was written;
//  -2  the conversion library failed; nothing was written.
//
// Code pages: 936 and 950 convert through ICU's Windows tables. Code page 1, and every other
// code page, takes any bytes and any wide text: valid UTF-8 decodes as UTF-8 and every other
// byte as its Latin-1 code point, wide text encodes as UTF-8 with a lone surrogate written as
// '?'. Treating unknown code pages that way keeps every conversion terminated and ASCII intact
// rather than leaving the caller with nothing.

namespace platform {
namespace {

constexpr long kConverted = 0;
constexpr long kDestinationTooSmall = 1;
constexpr long kInvalidArguments = -1;
constexpr long kLibraryFailure = -2;

// ICU refuses spans longer than these in one call; a longer text is converted up to the limit
// and the sizes report how far it got.
constexpr std::uint32_t kMaxBytesPerCall = 0x7fffffff;
constexpr std::uint32_t kMaxUnitsPerCall = 0x3fffffff;

// Room beyond the destination's capacity for re-running a cut conversion: enough for the
// longest output of one source character, so the character after the cut is always seen.
constexpr std::uint32_t kCutSlack = 16;

struct ConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

// Opens one code page with the behaviour the program relies on: an unrepresentable character
// becomes the single byte '?', and no best-fit fallbacks hide a lossy conversion.
ConverterHandle OpenCodePage(const char* name) {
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

struct Progress {
    std::uint32_t consumed = 0;
    std::uint32_t written = 0;
    long status = kConverted;
};

// Given a conversion's output and, for each output unit, the offset of the source character
// that produced it, the largest cut at or below `capacity` that keeps characters whole.
// `offsets` holds more than `capacity` entries, so the unit after the cut is known.
Progress CutAtWholeCharacter(const std::vector<std::int32_t>& offsets, std::uint32_t capacity) {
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
Progress IcuConvert(UConverter* converter, const typename Direction::Source* source,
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
    const Progress cut = CutAtWholeCharacter(offsets, capacity);
    std::copy_n(scratch.data(), cut.written, dest);
    return cut;
}

// ICU's double-byte decoding runs a state machine for every byte, which on a long text (a
// viewed file) costs several times a table lookup. For long texts the same decoding is done from a
// table that is read out of the ICU converter itself the first time it is needed: what each
// byte decodes to alone, and for each lead byte and following byte, the character ICU writes
// and whether ICU took the following byte with it or read it afresh. Substitutions, a lead
// byte before a byte that cannot follow it and a lead byte at the end all come out as ICU
// writes them. A converter whose decoding does not fit this shape (sequences longer than two
// bytes, characters outside the BMP) gets no table and stays on ICU.
class DoubleByteTable {
  public:
    static std::unique_ptr<DoubleByteTable> Build(UConverter* converter) {
        auto table = std::make_unique<DoubleByteTable>();
        const bool built = table->ReadFrom(converter);
        ucnv_resetToUnicode(converter);
        return built ? std::move(table) : nullptr;
    }

    Progress Decode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                    std::uint32_t capacity) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(source);
        std::uint32_t i = 0;
        std::uint32_t written = 0;
        while (i < sourceSize) {
            // Every character is one unit, so a full destination is a cut between characters.
            if (written == capacity) {
                return {i, written, kDestinationTooSmall};
            }
            const std::uint8_t lead = bytes[i];
            const std::uint32_t single = m_single[lead];
            if ((single & kStartsPair) == 0) {
                dest[written++] = static_cast<char16_t>(single);
                ++i;
            } else if (i + 1 == sourceSize) {
                dest[written++] = m_cutShort[lead];
                ++i;
            } else {
                const std::uint32_t pair = m_pairs[(std::uint32_t{lead} << 8) | bytes[i + 1]];
                dest[written++] = static_cast<char16_t>(pair);
                // A branch, not a conditional move: the pair almost always takes both bytes,
                // and predicting that keeps the next byte's load off the table lookup's
                // latency, which is most of the loop's cost.
                if (__builtin_expect_with_probability((pair & kTakesBoth) != 0, 1, 0.999)) {
                    i += 2;
                } else {
                    ++i;
                }
            }
        }
        return {i, written, kConverted};
    }

  private:
    static constexpr std::uint32_t kStartsPair = 1u << 16;
    static constexpr std::uint32_t kTakesBoth = 1u << 17;

    // What ICU writes for `bytes`, each unit with the offset of the byte that produced it,
    // and how many bytes it still holds unfinished.
    struct Probe {
        std::array<char16_t, 4> units{};
        std::array<std::int32_t, 4> offsets{};
        int count = 0;
        int pending = 0;
        bool ok = false;
    };

    static Probe Run(UConverter* converter, const char* bytes, int length, bool flush) {
        Probe probe;
        ucnv_resetToUnicode(converter);
        UErrorCode status = U_ZERO_ERROR;
        UChar* target = probe.units.data();
        const char* read = bytes;
        ucnv_toUnicode(converter, &target, probe.units.data() + probe.units.size(), &read,
                       bytes + length, probe.offsets.data(), flush, &status);
        probe.count = static_cast<int>(target - probe.units.data());
        probe.pending = ucnv_toUCountPending(converter, &status);
        probe.ok = U_SUCCESS(status);
        return probe;
    }

    static bool IsBmpUnit(char16_t unit) { return !U16_IS_SURROGATE(unit); }

    bool ReadFrom(UConverter* converter) {
        m_pairs.assign(std::size_t{1} << 16, 0);
        for (int lead = 0; lead < 256; ++lead) {
            const char one[1] = {static_cast<char>(lead)};
            const Probe alone = Run(converter, one, 1, false);
            if (!alone.ok) {
                return false;
            }
            if (alone.count == 1 && alone.pending == 0 && IsBmpUnit(alone.units[0])) {
                m_single[lead] = alone.units[0];
                continue;
            }
            if (alone.count != 0 || alone.pending != 1) {
                return false;
            }
            m_single[lead] = kStartsPair;
            const Probe atEnd = Run(converter, one, 1, true);
            if (!atEnd.ok || atEnd.count != 1 || !IsBmpUnit(atEnd.units[0])) {
                return false;
            }
            m_cutShort[lead] = atEnd.units[0];
            for (int trail = 0; trail < 256; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const Probe pair = Run(converter, two, 2, true);
                // The lead byte must give exactly one character; units from offset 1 show that
                // ICU read the second byte afresh, which the decoding loop does too.
                int fromLead = 0;
                bool secondReadAfresh = false;
                for (int u = 0; u < pair.count; ++u) {
                    if (pair.offsets[u] == 0) {
                        ++fromLead;
                    } else {
                        secondReadAfresh = true;
                    }
                }
                if (!pair.ok || fromLead != 1 || pair.offsets[0] != 0 ||
                    !IsBmpUnit(pair.units[0])) {
                    return false;
                }
                m_pairs[(static_cast<std::uint32_t>(lead) << 8) |
                        static_cast<std::uint32_t>(trail)] =
                    pair.units[0] | (secondReadAfresh ? 0 : kTakesBoth);
            }
        }
        return true;
    }

    std::array<std::uint32_t, 256> m_single{};
    std::array<char16_t, 256> m_cutShort{};
    std::vector<std::uint32_t> m_pairs;
};

// Texts shorter than this go straight to ICU: reading the table out costs a few milliseconds
// once, which only a long text repays.
constexpr std::uint32_t kTableThreshold = 64 * 1024;

// One code page of the service: its converter, opened once, and the decoding table for long
// texts, read out when first needed.
class DoubleByteCodePage {
  public:
    explicit DoubleByteCodePage(ConverterHandle converter) : m_converter(std::move(converter)) {}

    Progress ToUnicode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                       std::uint32_t capacity) {
        if (sourceSize >= kTableThreshold) {
            if (!m_tableRead) {
                m_table = DoubleByteTable::Build(m_converter.get());
                m_tableRead = true;
            }
            if (m_table) {
                return m_table->Decode(source, sourceSize, dest, capacity);
            }
        }
        return IcuConvert<ToUnicodeDirection>(m_converter.get(), source, sourceSize, dest,
                                              capacity);
    }

    Progress FromUnicode(const char16_t* source, std::uint32_t sourceSize, char* dest,
                         std::uint32_t capacity) {
        return IcuConvert<FromUnicodeDirection>(m_converter.get(), source, sourceSize, dest,
                                                capacity);
    }

  private:
    ConverterHandle m_converter;
    std::unique_ptr<DoubleByteTable> m_table;
    bool m_tableRead = false;
};

// Code page 1, bytes to wide text: UTF-8 where the bytes are valid UTF-8, Latin-1 elsewhere.
Progress AnyBytesToUnicode(const char* source, std::uint32_t sourceSize, char16_t* dest,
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
Progress AnyUnicodeToBytes(const char16_t* source, std::uint32_t sourceSize, char* dest,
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

// The argument checks and size reporting that both directions share; `convert` converts a
// non-empty text whose buffers are known to be there.
template <typename Source, typename Dest, typename Convert>
long ConvertWithSizes(std::uint32_t* mode, const Source* source, std::uint32_t* sourceSize,
                      Dest* dest, std::uint32_t* destSize, Convert convert) {
    if (sourceSize == nullptr || destSize == nullptr) {
        return kInvalidArguments;
    }
    if ((source == nullptr && *sourceSize > 0) || (dest == nullptr && *destSize > 0)) {
        *sourceSize = 0;
        *destSize = 0;
        return kInvalidArguments;
    }
    // Every call is a fresh conversion, so there is no shift state to hand back.
    if (mode != nullptr) {
        *mode = 0;
    }
    if (*sourceSize == 0) {
        *destSize = 0;
        return kConverted;
    }
    const Progress progress = convert(source, *sourceSize, dest, *destSize);
    *sourceSize = progress.consumed;
    *destSize = progress.written;
    return progress.status;
}

class IcuMultiLanguage final : public MultiLanguage {
  public:
    IcuMultiLanguage(ConverterHandle gbk, ConverterHandle big5)
        : m_gbk(std::move(gbk)), m_big5(std::move(big5)) {}

    long ConvertStringToUnicode(std::uint32_t* mode, std::uint32_t codePage, const char* source,
                                std::uint32_t* sourceSize, char16_t* dest,
                                std::uint32_t* destSize) override {
        return ConvertWithSizes(
            mode, source, sourceSize, dest, destSize,
            [&](const char* from, std::uint32_t fromSize, char16_t* to, std::uint32_t room) {
                if (DoubleByteCodePage* chinese = CodePageFor(codePage)) {
                    return chinese->ToUnicode(from, fromSize, to, room);
                }
                return AnyBytesToUnicode(from, fromSize, to, room);
            });
    }

    long ConvertStringFromUnicode(std::uint32_t* mode, std::uint32_t codePage,
                                  const char16_t* source, std::uint32_t* sourceSize, char* dest,
                                  std::uint32_t* destSize) override {
        return ConvertWithSizes(
            mode, source, sourceSize, dest, destSize,
            [&](const char16_t* from, std::uint32_t fromSize, char* to, std::uint32_t room) {
                if (DoubleByteCodePage* chinese = CodePageFor(codePage)) {
                    return chinese->FromUnicode(from, fromSize, to, room);
                }
                return AnyUnicodeToBytes(from, fromSize, to, room);
            });
    }

  private:
    DoubleByteCodePage* CodePageFor(std::uint32_t codePage) {
        switch (codePage) {
            case 936:
                return &m_gbk;
            case 950:
                return &m_big5;
            default:
                return nullptr;
        }
    }

    DoubleByteCodePage m_gbk;
    DoubleByteCodePage m_big5;
};

}  // namespace

std::unique_ptr<MultiLanguage> CreateMultiLanguage() {
    ConverterHandle gbk = OpenCodePage("windows-936-2000");
    ConverterHandle big5 = OpenCodePage("windows-950-2000");
    if (!gbk || !big5) {
        return nullptr;
    }
    return std::make_unique<IcuMultiLanguage>(std::move(gbk), std::move(big5));
}

}  // namespace platform
