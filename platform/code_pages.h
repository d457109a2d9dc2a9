#pragma once

// The code pages of names and texts, one row each: its number, the ICU table that converts it,
// which bytes start a two-byte character and which bytes may follow them (as ICU's table reads
// them, so that a name cut where these step never splits a character ICU reads), and the place
// it takes in the automatic choice of an archive's names. Adding a code page is adding a row.
//
// Every row writes ASCII as itself: no byte below 0x80 is ever a lead byte, and a trail byte is
// never below 0x40. Single-byte rows have no lead bytes at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct ByteRange {
    unsigned char first = 1;
    unsigned char last = 0;  // an empty range by default

    constexpr bool Holds(unsigned char byte) const noexcept {
        return byte >= first && byte <= last;
    }
};

struct CodePageRow {
    std::uint32_t number;
    // What the code page is called where a person reads it (a setting's refusal).
    const char* label;
    // ICU's table; null for UTF-8, which needs none.
    const char* icuTable;
    // What ICU's charset detector calls text of this code page ('|' between several names);
    // null when it never answers it.
    const char* detectorName;
    std::array<ByteRange, 2> leads;
    std::array<ByteRange, 2> trails;
    // The order in which the choice of an archive's names asks about this row (1 first); 0 for
    // a row that only DUNMERE_ACP can choose.
    int namePlace;
    // Tried for any name after the ANSI code page when a wide name is carried back into bytes.
    bool nameFallback;

    constexpr bool IsLead(unsigned char byte) const noexcept {
        return leads[0].Holds(byte) || leads[1].Holds(byte);
    }
    constexpr bool IsTrail(unsigned char byte) const noexcept {
        return trails[0].Holds(byte) || trails[1].Holds(byte);
    }
    constexpr bool HasTwoByteCharacters() const noexcept { return leads[0].first <= leads[0].last; }
    // Whether a trail byte can be an ASCII letter, so that case folding must step characters.
    constexpr bool TrailMayBeAsciiLetter() const noexcept {
        for (unsigned char c = 'A'; c <= 'z'; ++c) {
            if ((c <= 'Z' || c >= 'a') && IsTrail(c)) {
                return true;
            }
        }
        return false;
    }
    // Whether a trail byte can be 0x5C, so that finding a separator must step characters.
    constexpr bool TrailMayBeBackslash() const noexcept { return IsTrail('\\'); }
};

inline constexpr std::uint32_t kUtf8CodePage = 65001;

// Lead and trail ranges as ICU's tables read them (a pair the table does not map is still read
// as one sequence), checked against ICU byte pair by byte pair in the tests.
inline constexpr std::array<CodePageRow, 9> kCodePageRows{{
    {936,
     "GBK",
     "windows-936-2000",
     "GB18030",
     {{{0x81, 0xFE}}},
     {{{0x40, 0x7E}, {0x80, 0xFE}}},
     6,
     true},
    {950,
     "Big5",
     "windows-950-2000",
     "Big5",
     {{{0x81, 0xFE}}},
     {{{0x40, 0x7E}, {0x80, 0xFE}}},
     2,
     true},
    {kUtf8CodePage, "UTF-8", nullptr, "UTF-8", {}, {}, 1, false},
    {932,
     "Shift-JIS",
     "ibm-943_P15A-2003",
     "Shift_JIS",
     {{{0x81, 0x9F}, {0xE0, 0xFC}}},
     {{{0x40, 0x7E}, {0x80, 0xFC}}},
     3,
     false},
    {949,
     "Korean (UHC)",
     "windows-949-2000",
     "EUC-KR",
     {{{0x81, 0xFE}}},
     {{{0x40, 0x7E}, {0x80, 0xFE}}},
     4,
     false},
    {850, "Western DOS", "ibm-850_P100-1995", nullptr, {}, {}, 5, false},
    {437, "US DOS", "ibm-437_P100-1995", nullptr, {}, {}, 0, false},
    {866, "Cyrillic DOS", "ibm-866_P100-1995", nullptr, {}, {}, 0, false},
    {1252, "Western Windows", "ibm-5348_P100-1997", "windows-1252|ISO-8859-1", {}, {}, 0, false},
}};

// The row of code page `number`; null when there is none.
constexpr const CodePageRow* FindCodePage(std::uint32_t number) noexcept {
    for (const CodePageRow& row : kCodePageRows) {
        if (row.number == number) {
            return &row;
        }
    }
    return nullptr;
}

// The row of code page `number`, which must be one of the table's.
constexpr const CodePageRow& CodePageOf(std::uint32_t number) noexcept {
    const CodePageRow* row = FindCodePage(number);
    return row != nullptr ? *row : *FindCodePage(kUtf8CodePage);
}

// The length in bytes of the name character that starts at `bytes[0]` of `size` bytes (at least
// 1), as the name conversions of `row` read it: 2 for a lead byte with its trail byte, 1
// otherwise. Cutting a name only where this steps never splits a character, so a trail byte
// 0x5C is never a separator and a trail byte 'a' is never a letter.
constexpr std::size_t NameCharLength(const unsigned char* bytes, std::size_t size,
                                     const CodePageRow& row) noexcept {
    return size >= 2 && row.IsLead(bytes[0]) && row.IsTrail(bytes[1]) ? 2 : 1;
}

// The same by code page number; a number without a row reads as UTF-8, every byte its own.
constexpr std::size_t NameCharLength(const unsigned char* bytes, std::size_t size,
                                     std::uint32_t codePage) noexcept {
    return NameCharLength(bytes, size, CodePageOf(codePage));
}

// The code page that the text of a setting names: a row's number ("936", "65001", ...), or 1,
// the converter's own code page, which names read as UTF-8; none for any other text.
std::optional<std::uint32_t> CodePageOfSetting(std::string_view text);

}  // namespace platform
