/*
 * Picks the bytes and code page under which a wide name is looked up. One function tries code
 * pages in order and accepts the first that reproduces the name exactly; the other falls back to
 * UTF-8, shortened if necessary.
 */
#include "platform/faithful_name_bytes.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/code_pages.h"
#include "platform/installed_name_converter.h"
#include "platform/settings.h"

namespace platform {

std::uint32_t FaithfulNameBytes(NameConverter* names, std::u16string_view name,
                                std::size_t capacity, std::string& bytes) {
    if (names == nullptr) {
        return 0;
    }
    // The ANSI code page first, then each row that any name may be written in, once each.
    const std::uint32_t ansi = AnsiCodePage();
    // One slot more than the table, for the ANSI page; only the first `count` are filled.
    std::array<std::uint32_t, kCodePageRows.size() + 1> order{ansi};
    std::size_t count = 1;
    for (const CodePageRow& row : kCodePageRows) {
        if (row.nameFallback && row.number != ansi) {
            order[count++] = row.number;
        }
    }
    for (const std::uint32_t codePage : std::span(order).first(count)) {
        if (names->FromName(name, codePage, bytes) && names->ToName(bytes, codePage) == name &&
            bytes.size() < capacity) {
            return codePage;
        }
    }
    return 0;
}

std::uint32_t LookupNameBytes(std::u16string_view name, std::size_t capacity, std::string& bytes) {
    NameConverter* names = InstalledNameConverter();
    if (const std::uint32_t codePage = FaithfulNameBytes(names, name, capacity, bytes);
        codePage != 0) {
        return codePage;
    }
    // A rejected attempt may have left its bytes here.
    bytes.clear();
    if (names != nullptr) {
        names->FromName(name, kUtf8CodePage, bytes);
    }
    // Capacity 0 yields 0 instead of wrapping. For 61 C3 A9 with capacity 3, n starts at 2,
    // bytes[2] is a continuation byte, and n drops to 1, leaving 61.
    std::size_t n = std::min(bytes.size(), capacity > 0 ? capacity - 1 : 0);
    if (n < bytes.size()) {
        // Back off continuation bytes, so the cut falls between characters.
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    bytes.resize(n);
    return kUtf8CodePage;
}

}  // namespace platform
