#include "workspace/natural_order.h"

#include <unicode/uchar.h>

#include <cstddef>

namespace workspace {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The simple case folding of a UTF-16 unit; surrogates stay as they are, which keeps pairs
// in code point order.
char32_t Folded(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char32_t>(c + (u'a' - u'A')) : c;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return c;
    }
    return static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

// Compares the digit runs at a[i...] and b[j...] by value; moves i and j past them.
int CompareNumbers(std::u16string_view a, std::size_t& i, std::u16string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == u'0') {
        ++i;
    }
    while (j < b.size() && b[j] == u'0') {
        ++j;
    }
    const std::size_t aStart = i;
    const std::size_t bStart = j;
    while (i < a.size() && IsDigit(a[i])) {
        ++i;
    }
    while (j < b.size() && IsDigit(b[j])) {
        ++j;
    }
    const std::size_t aLength = i - aStart;
    const std::size_t bLength = j - bStart;
    if (aLength != bLength) {
        return aLength < bLength ? -1 : 1;
    }
    for (std::size_t k = 0; k < aLength; ++k) {
        if (a[aStart + k] != b[bStart + k]) {
            return a[aStart + k] < b[bStart + k] ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

int CompareNatural(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int order = CompareNumbers(a, i, b, j); order != 0) {
                return order;
            }
            continue;
        }
        const char32_t x = Folded(a[i]);
        const char32_t y = Folded(b[j]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    // Equal but for case or leading zeros: the code units decide.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace workspace
