#include "encoding/wide_name_to_bytes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/ascii_fold.h"
#include "platform/faithful_name_bytes.h"
#include "platform/installed_name_converter.h"

namespace encoding {

namespace {

// Copies `bytes` and a terminator when they fit.
bool CopyWhole(char* dest, std::int32_t destCapacity, std::string_view bytes) {
    if (bytes.size() >= static_cast<std::size_t>(destCapacity)) {
        return false;
    }
    std::memcpy(dest, bytes.data(), bytes.size());
    dest[bytes.size()] = '\0';
    return true;
}

// Copies the whole UTF-8 characters of `bytes` that fit before a terminator.
void CopyCut(char* dest, std::int32_t destCapacity, std::string_view bytes) {
    std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(destCapacity) - 1);
    if (n < bytes.size()) {
        // Back off continuation bytes, so the cut falls between characters.
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(dest, bytes.data(), n);
    dest[n] = '\0';
}

// Writes `text` as its bytes when every unit is ASCII and the result fits: every name code page
// (each row of code_pages.h) writes ASCII as itself and reads it back unchanged, so that is the
// first faithful conversion, found without a converter's round trip for each name of a listing. The
// installed converter is the program's own while it lives; without it no name has bytes.
bool CopyAscii(char* dest, std::int32_t destCapacity, std::u16string_view text) {
    if (text.size() >= static_cast<std::size_t>(destCapacity) ||
        platform::InstalledNameConverter() == nullptr || !platform::IsAscii(text)) {
        return false;
    }
    std::transform(text.begin(), text.end(), dest,
                   [](char16_t unit) { return static_cast<char>(unit); });
    dest[text.size()] = '\0';
    return true;
}

}  // namespace

void WideNameToBytes(char* dest, const char16_t* name, std::int32_t destCapacity) {
    if (dest == nullptr || destCapacity <= 0) {
        return;
    }
    const std::u16string_view text = name != nullptr ? std::u16string_view(name) : u"";
    if (CopyAscii(dest, destCapacity, text)) {
        return;
    }
    std::string bytes;
    if (platform::FaithfulNameBytes(NameConversionsOfConverter(), text,
                                    static_cast<std::size_t>(destCapacity), bytes) != 0) {
        CopyWhole(dest, destCapacity, bytes);
        return;
    }
    // No code page writes the name faithfully: code page 1's bytes stand as they come.
    WideToNameBytes(text, 1, bytes);
    CopyCut(dest, destCapacity, bytes);
}

}  // namespace encoding
