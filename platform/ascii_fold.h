#pragma once

// Case folding of the handheld's file system: ASCII letters only, folded to upper case as the
// C library's toupper does, so that names compare and sort the same way everywhere.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Whether every unit of `text` is ASCII: every name code page (each row of code_pages.h) and the
// host names read and write such text as itself.
constexpr bool IsAscii(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr bool IsAscii(std::u16string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

constexpr char16_t FoldAscii(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

constexpr unsigned char FoldAscii(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// Whether `text` begins with `prefix`, ASCII letters folded.
constexpr bool StartsWithNoCaseAscii(std::u16string_view text,
                                     std::u16string_view prefix) noexcept {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAscii(text[i]) != FoldAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

constexpr bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() && StartsWithNoCaseAscii(a, b);
}

// The same for names held as bytes (host names, registry names): only the bytes a..z fold.
constexpr bool EqualsNoCaseAscii(std::string_view a, std::string_view b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldAscii(static_cast<unsigned char>(x)) == FoldAscii(static_cast<unsigned char>(y));
    });
}

// The folded form of name bytes, usable as a key of a case-insensitive index.
inline std::string FoldedAscii(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    });
    return folded;
}

// Name order of the enumeration: folded bytes first, then the raw bytes as tie-break so that
// names differing only in case still come in one fixed order.
inline bool HostNameLess(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char fa = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char fb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (fa != fb) {
            return fa < fb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace platform
