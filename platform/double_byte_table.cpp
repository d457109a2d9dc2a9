/*
 * Decodes a code page of one- and two-byte characters by table lookup instead of calling ICU for
 * the text. Build fills the tables by running the given converter over each single byte and, for
 * bytes that start a pair, over all 256 second bytes. ReadFrom gives up on any result the tables
 * cannot express, and Build then returns null. Decode afterwards needs only the tables, not the
 * converter.
 */
#include "platform/double_byte_table.h"

#include <unicode/utf16.h>

namespace platform {
namespace {

// A surrogate is half of a character, and a table entry has room for one unit only.
bool IsBmpUnit(char16_t unit) {
    return !U16_IS_SURROGATE(unit);
}

}  // namespace

std::unique_ptr<DoubleByteTable> DoubleByteTable::Build(UConverter* converter) {
    auto table = std::make_unique<DoubleByteTable>();
    const bool built = table->ReadFrom(converter);
    // Runs after a failed read too, so no byte of the last probe stays pending in the caller's
    // converter.
    ucnv_resetToUnicode(converter);
    return built ? std::move(table) : nullptr;
}

ConversionProgress DoubleByteTable::Decode(const char* source, std::uint32_t sourceSize,
                                           char16_t* dest, std::uint32_t capacity) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source);
    std::uint32_t i = 0;
    std::uint32_t written = 0;
    // The end of the source is tested before the capacity, so text that fills the destination
    // exactly still reports kConverted.
    while (i < sourceSize) {
        // Every character is one unit, so a full destination is a cut between characters.
        if (written == capacity) {
            return {i, written, kDestinationTooSmall};
        }
        const std::uint8_t lead = bytes[i];
        const std::uint32_t single = m_single[lead];
        // The flag shares the entry with a UTF-16 unit, so it must lie above the low 16 bits; the
        // same holds for kTakesBoth, which the cast below drops.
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
                // The second byte was no part of this character, so the next turn decodes it as a
                // lead byte of its own.
                ++i;
            }
        }
    }
    return {i, written, kConverted};
}

DoubleByteTable::Probe DoubleByteTable::Run(UConverter* converter, const char* bytes, int length,
                                            bool flush) {
    Probe probe;
    // Makes each probe independent: a lead byte left pending by the one before would join this
    // one's first byte.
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

bool DoubleByteTable::ReadFrom(UConverter* converter) {
    // Indexed by lead * 256 + trail, so 0x81 0x40 is entry 0x8140. Rows of single-byte characters
    // stay zero, and Decode does not read them.
    m_pairs.assign(std::size_t{1} << 16, 0);
    for (int lead = 0; lead < 256; ++lead) {
        const char one[1] = {static_cast<char>(lead)};
        // Without a flush ICU holds back an incomplete character, so no unit and one pending byte
        // mark a lead byte.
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
        // The flush forces out what ICU gives for a lead byte that ends the text, which Decode
        // writes for a last byte without a partner.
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
            // A count of zero leaves fromLead at 0 and fails here before offsets[0] or units[0] is
            // read.
            if (!pair.ok || fromLead != 1 || pair.offsets[0] != 0 || !IsBmpUnit(pair.units[0])) {
                return false;
            }
            m_pairs[(static_cast<std::uint32_t>(lead) << 8) | static_cast<std::uint32_t>(trail)] =
                pair.units[0] | (secondReadAfresh ? 0 : kTakesBoth);
        }
    }
    return true;
}

}  // namespace platform
