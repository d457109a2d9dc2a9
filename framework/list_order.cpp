#include "framework/list_order.h"

#include <algorithm>

#include "platform/ascii_fold.h"
#include "platform/text_utf.h"

namespace framework {
namespace {

// Moves code units so that comparing them gives code point order: surrogates (U+D800..U+DFFF,
// the halves of characters above U+FFFF) must sort after U+E000..U+FFFF.
int CodePointRank(char16_t c) {
    if (platform::IsSurrogate(c)) {
        return c + 0x2000;
    }
    if (c >= 0xE000) {
        return c - 0x800;
    }
    return c;
}

int Compare(std::u16string_view a, std::u16string_view b, bool fold) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folded to upper case, as the platform's enumeration sorts: this places '_' and the
        // other characters between 'Z' and 'a' after the letters.
        const char16_t x = fold ? platform::FoldAscii(a[i]) : a[i];
        const char16_t y = fold ? platform::FoldAscii(b[i]) : b[i];
        if (x != y) {
            return CodePointRank(x) - CodePointRank(y);
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareListText(std::u16string_view a, std::u16string_view b) {
    const int folded = Compare(a, b, true);
    return folded != 0 ? folded : Compare(a, b, false);
}

}  // namespace framework
