#pragma once

// ICU's double-byte decoding runs a state machine for every byte, which on a long text (a
// viewed file) costs several times a table lookup. For long texts the same decoding is done from a
// table that is read out of the ICU converter itself the first time it is needed: what each
// byte decodes to alone, and for each lead byte and following byte, the character ICU writes
// and whether ICU took the following byte with it or read it afresh. Substitutions, a lead
// byte before a byte that cannot follow it and a lead byte at the end all come out as ICU
// writes them. A converter whose decoding does not fit this shape (sequences longer than two
// bytes, characters outside the BMP) gets no table and stays on ICU.

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/conversion_progress.h"

namespace platform {

class DoubleByteTable {
  public:
    // The table of `converter`, or null when its decoding does not fit; leaves the converter
    // reset.
    static std::unique_ptr<DoubleByteTable> Build(UConverter* converter);

    // Decodes as the converter would, into at most `capacity` wide characters.
    ConversionProgress Decode(const char* source, std::uint32_t sourceSize, char16_t* dest,
                              std::uint32_t capacity) const;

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

    static Probe Run(UConverter* converter, const char* bytes, int length, bool flush);
    bool ReadFrom(UConverter* converter);

    std::array<std::uint32_t, 256> m_single{};
    std::array<char16_t, 256> m_cutShort{};
    std::vector<std::uint32_t> m_pairs;
};

}  // namespace platform
