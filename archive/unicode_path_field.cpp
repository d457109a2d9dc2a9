#include "archive/unicode_path_field.h"

#include <zlib.h>

#include <cstdint>

namespace archive {

std::optional<std::string_view> UnicodePathOf(std::string_view extra, std::string_view storedName) {
    const auto byteAt = [&extra](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(extra[i]));
    };
    // Blocks of a 16-bit header, a 16-bit size and that many bytes, little-endian.
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const std::uint32_t header = byteAt(at) | (byteAt(at + 1) << 8);
        const std::size_t size = byteAt(at + 2) | (byteAt(at + 3) << 8);
        const std::size_t data = at + 4;
        if (data + size > extra.size()) {
            return std::nullopt;  // a block cut short: the field is damaged
        }
        if (header == kUnicodePathHeader) {
            if (size < 5 || byteAt(data) != 1) {
                return std::nullopt;
            }
            const std::uint32_t crc = byteAt(data + 1) | (byteAt(data + 2) << 8) |
                                      (byteAt(data + 3) << 16) | (byteAt(data + 4) << 24);
            const auto actual = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(storedName.data()),
                      static_cast<uInt>(storedName.size())));
            if (crc != actual) {
                return std::nullopt;
            }
            const std::string_view name = extra.substr(data + 5, size - 5);
            // A name the field leaves empty, or cut at a NUL, replaces nothing.
            if (name.empty() || name.find('\0') != std::string_view::npos) {
                return std::nullopt;
            }
            return name;
        }
        at = data + size;
    }
    return std::nullopt;
}

}  // namespace archive
