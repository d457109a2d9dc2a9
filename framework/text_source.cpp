/*
 * Serves text that is already UTF-16 as bytes, so converting is a copy, with the two bytes of a
 * unit exchanged when the order is not the host's. Positions come in and go out in bytes, while
 * the work between is done in units of two bytes.
 */
#include "framework/text_source.h"

#include <algorithm>
#include <cstring>

#include "platform/text_utf.h"

namespace framework {

Utf16TextSource::Utf16TextSource(SharedText text) : m_text(std::move(text)) {
    const std::u16string_view units = m_text.View();
    // The view is taken from the member, since `text` has been moved from.
    m_bytes = {reinterpret_cast<const char*>(units.data()), units.size() * 2};
}

// An odd last byte is dropped: 7 bytes become 6, or 3 units.
Utf16TextSource::Utf16TextSource(std::span<const char> bytes, bool swapped,
                                 std::shared_ptr<const void> owner)
    : m_owner(std::move(owner)),
      m_bytes(bytes.first(bytes.size() & ~std::size_t{1})),
      m_swapped(swapped) {}

TextSource::Converted Utf16TextSource::Convert(std::size_t from, std::size_t to, char16_t* dest,
                                               std::size_t capacity) const {
    from = std::min(from, m_bytes.size()) / 2;
    to = std::max(from, std::min(to, m_bytes.size()) / 2);
    std::size_t count = std::min(to - from, capacity);
    const char* units = m_bytes.data() + from * 2;
    // A surrogate pair is one character: it is not split by a full destination.
    if (count < to - from && count > 0) {
        char16_t last = 0;
        std::memcpy(&last, units + (count - 1) * 2, 2);
        if (m_swapped) {
            last = static_cast<char16_t>((last >> 8) | (last << 8));
        }
        // A high surrogate without its low one is still copied. With room for one unit, a pair
        // gives nothing used and nothing written.
        if (platform::IsHighSurrogate(last)) {
            char16_t next = 0;
            std::memcpy(&next, units + count * 2, 2);
            if (m_swapped) {
                next = static_cast<char16_t>((next >> 8) | (next << 8));
            }
            if (platform::IsLowSurrogate(next)) {
                --count;
            }
        }
    }
    if (count == 0) {
        return {};
    }
    std::memcpy(dest, units, count * 2);
    if (m_swapped) {
        for (std::size_t i = 0; i < count; ++i) {
            dest[i] = static_cast<char16_t>((dest[i] >> 8) | (dest[i] << 8));
        }
    }
    return {count * 2, count};
}

}  // namespace framework
