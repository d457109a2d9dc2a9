#include "platform/text_utf.h"

namespace platform {

// Placeholder conversions (ASCII only) until the full codec lands.
std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (unsigned char c : utf8) {
        out.push_back(c < 0x80 ? char16_t{c} : char16_t{0xFFFD});
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (char16_t c : utf16) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

std::u16string HostBytesToUtf16(std::string_view bytes) {
    return Utf8ToUtf16(bytes);
}
std::string Utf16ToHostBytes(std::u16string_view utf16) {
    return Utf16ToUtf8(utf16);
}

}  // namespace platform
