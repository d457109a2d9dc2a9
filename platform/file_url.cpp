/*
 * Percent-encodes a host path byte by byte into a file URL, without regard to the text encoding of
 * the names in it.
 */
#include "platform/file_url.h"

namespace platform {
namespace {

bool KeptAsItIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

}  // namespace

std::string FileUrlOfHostPath(std::string_view hostPath) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + hostPath.size() * 3);
    for (const char c : hostPath) {
        // A plain char may be negative, and its shifted value would then index kHex out of range.
        // Byte 0x20 gives digits 2 and 0, so "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsItIs(byte)) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

}  // namespace platform
